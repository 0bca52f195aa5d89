// SDL events to engine input.
#include "Engine/Window/SdlInputBridge.h"

#include <SDL2/SDL.h>

#include "Engine/Core/Runtime.h"
#include "Engine/Rendering/Graphics.h"
#include "Engine/UI/UIRaycaster.h"
#include "Engine/Window/OnScreenJoystick.h"

namespace Engine {

// Translates SDL events into runtime input, with Handle as the entry point. Keys are mapped to
// engine codes and queued; mouse and touch positions are converted to bottom-left screen
// coordinates and funnelled through the same three pointer methods, which queue the event first
// and then update the optional joystick. The runtime's joystick value is refreshed on pointer
// moves and cleared on release of button 0. Focus and size changes go straight to the runtime,
// while a quit event just sets a flag for the window loop to read.
KeyCode SdlInputBridge::KeyFromSdl(int32_t key) {
    // Printable keys and the control keys below 128 share their numbers in both numberings.
    if (key >= 8 && key <= 127) {
        // Letters are folded to lower case, so 'A' (65) becomes 'a' (97).
        if (key >= 'A' && key <= 'Z') key += 'a' - 'A';
        return static_cast<KeyCode>(key);
    }
    // SDL2 numbers these keys above the character range, so each needs its own entry.
    switch (key) {
    case SDLK_KP_0: return KeyCode::Keypad0;
    case SDLK_KP_1: return KeyCode::Keypad1;
    case SDLK_KP_2: return KeyCode::Keypad2;
    case SDLK_KP_3: return KeyCode::Keypad3;
    case SDLK_KP_4: return KeyCode::Keypad4;
    case SDLK_KP_5: return KeyCode::Keypad5;
    case SDLK_KP_6: return KeyCode::Keypad6;
    case SDLK_KP_7: return KeyCode::Keypad7;
    case SDLK_KP_8: return KeyCode::Keypad8;
    case SDLK_KP_9: return KeyCode::Keypad9;
    case SDLK_KP_PERIOD: return KeyCode::KeypadPeriod;
    case SDLK_KP_DIVIDE: return KeyCode::KeypadDivide;
    case SDLK_KP_MULTIPLY: return KeyCode::KeypadMultiply;
    case SDLK_KP_MINUS: return KeyCode::KeypadMinus;
    case SDLK_KP_PLUS: return KeyCode::KeypadPlus;
    case SDLK_KP_ENTER: return KeyCode::KeypadEnter;
    case SDLK_KP_EQUALS: return KeyCode::KeypadEquals;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_INSERT: return KeyCode::Insert;
    case SDLK_HOME: return KeyCode::Home;
    case SDLK_END: return KeyCode::End;
    case SDLK_PAGEUP: return KeyCode::PageUp;
    case SDLK_PAGEDOWN: return KeyCode::PageDown;
    case SDLK_NUMLOCKCLEAR: return KeyCode::Numlock;
    case SDLK_CAPSLOCK: return KeyCode::CapsLock;
    case SDLK_SCROLLLOCK: return KeyCode::ScrollLock;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RALT: return KeyCode::RightAlt;
    case SDLK_LALT: return KeyCode::LeftAlt;
    case SDLK_PAUSE: return KeyCode::Pause;
    case SDLK_CLEAR: return KeyCode::Clear;
    case SDLK_AC_BACK: return KeyCode::Escape; // a phone's back button, as Escape
    default: break;
    }
    // Function keys are mapped by offset, so F3 is F1 plus 2 on both sides. Two ranges are needed
    // because SDL2's codes jump between F12 and F13.
    if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    if (key >= SDLK_F13 && key <= SDLK_F15) return static_cast<KeyCode>(static_cast<int>(KeyCode::F13) + (key - SDLK_F13));
    return KeyCode::None;
}

Vector2 SdlInputBridge::ToScreen(float x, float y) const {
    float height = static_cast<float>(Graphics::Of(_runtime).screenHeight());
    // The half pixel aims at the pixel's centre: on a screen 1920 high, the top row 0 becomes
    // 1919.5 and the bottom row 1919 becomes 0.5.
    return {x + 0.5f, height - y - 0.5f};
}

void SdlInputBridge::PointerDown(int button, Vector2 position) {
    _runtime.input().QueuePointerDown(button, position);
    if (_joystick && button == 0) {
        // The press is hit-tested at its own position, so one that lands on an interface graphic
        // does not start the stick.
        bool overUi = UIRaycaster::Raycast(_runtime, position) != nullptr;
        _joystick->PointerDown(position, Graphics::Of(_runtime).screenSize(), overUi);
    }
}

void SdlInputBridge::PointerMove(Vector2 position) {
    _runtime.input().QueuePointerMove(position);
    if (_joystick) {
        _joystick->PointerMove(position);
        // The direction is zero until a held drag has left the dead zone, so plain mouse movement
        // writes zero here.
        _runtime.input().SetJoystick(_joystick->direction());
    }
}

void SdlInputBridge::PointerUp(int button, Vector2 position) {
    _runtime.input().QueuePointerUp(button, position);
    if (_joystick && button == 0) {
        _joystick->PointerUp();
        // Without this the last direction would persist after the release, since no further move
        // need follow.
        _runtime.input().SetJoystick({});
    }
}

void SdlInputBridge::Handle(const SDL_Event& event) {
    InputState& input = _runtime.input();
    switch (event.type) {
    case SDL_QUIT: _closeRequested = true; break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        if (event.key.repeat) break; // held keys stay held; repeats are not new presses
        KeyCode key = KeyFromSdl(event.key.keysym.sym);
        if (key == KeyCode::None) break;
        if (event.type == SDL_KEYDOWN) input.QueueKeyDown(key);
        else input.QueueKeyUp(key);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (event.button.which == SDL_TOUCH_MOUSEID) break; // touches arrive as finger events
        int button = event.button.button == SDL_BUTTON_LEFT ? 0 : event.button.button == SDL_BUTTON_RIGHT ? 1
                   : event.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
        // Buttons other than left, right and middle are dropped.
        if (button < 0) break;
        Vector2 p = ToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        if (event.type == SDL_MOUSEBUTTONDOWN) PointerDown(button, p);
        else PointerUp(button, p);
        break;
    }
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID) break;
        PointerMove(ToScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const Graphics& g = Graphics::Of(_runtime);
        // Touch positions are fractions of the window. Subtracting half a pixel cancels the one
        // ToScreen adds: 0.5 across a width of 1080 gives 539.5, then 540.
        Vector2 p = ToScreen(event.tfinger.x * static_cast<float>(g.screenWidth()) - 0.5f,
                             event.tfinger.y * static_cast<float>(g.screenHeight()) - 0.5f);
        if (event.type == SDL_FINGERDOWN) {
            if (_fingerDown) break; // further fingers are ignored
            _fingerDown = true;
            _finger = event.tfinger.fingerId;
            // A finger lands without having moved there, so the pointer is brought to the spot
            // before the press. The joystick ignores this move unless it is already held.
            PointerMove(p);
            PointerDown(0, p);
        } else if (_fingerDown && event.tfinger.fingerId == _finger) {
            if (event.type == SDL_FINGERMOTION) {
                PointerMove(p);
            } else {
                // Just the finger that started the gesture can end it. Another one still on the
                // glass does not take over; the next pointer press needs a new touch.
                _fingerDown = false;
                PointerUp(0, p);
            }
        }
        break;
    }
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: _runtime.SetFocused(true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: _runtime.SetFocused(false); break;
        // The new height also serves ToScreen for the events that follow.
        case SDL_WINDOWEVENT_SIZE_CHANGED: Graphics::Of(_runtime).SetScreenSize(event.window.data1, event.window.data2); break;
        default: break;
        }
        break;
    default: break;
    }
}

} // namespace Engine
