// SdlInputBridge: feeds SDL window events into a runtime — keys (as the engine's SDL-1.2-numbered
// key codes), the mouse and the first touch as pointer buttons, the on-screen joystick, focus,
// resizes and the window's close button.
#pragma once

#include <cstdint>

#include "Engine/Input/KeyCode.h"
#include "Engine/Math/Vector2.h"

union SDL_Event;

namespace Engine {

class OnScreenJoystick;
class Runtime;

class SdlInputBridge {
public:
    // `joystick` may be null (no on-screen joystick).
    SdlInputBridge(Runtime& runtime, OnScreenJoystick* joystick) : _runtime(runtime), _joystick(joystick) {}

    void Handle(const SDL_Event& event);
    // The window's close button was pressed (or the system asked the app to quit).
    bool closeRequested() const { return _closeRequested; }

    // The engine's key for an SDL2 key code; KeyCode::None for keys it does not name.
    static KeyCode KeyFromSdl(int32_t sdlKey);

private:
    // Screen pixels from the bottom-left for window pixels from the top-left (pixel centres).
    Vector2 ToScreen(float x, float y) const;
    void PointerDown(int button, Vector2 position);
    void PointerMove(Vector2 position);
    void PointerUp(int button, Vector2 position);

    Runtime& _runtime;
    OnScreenJoystick* _joystick;
    bool _closeRequested = false;
    bool _fingerDown = false;
    int64_t _finger = 0;              // the touch that acts as the pointer
};

} // namespace Engine
