// Window input: SDL events become the engine's keys, pointer, joystick, focus and screen size.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "Engine/Core/Runtime.h"
#include "Engine/Rendering/Graphics.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/UIFactory.h"
#include "Engine/Window/OnScreenJoystick.h"
#include "Engine/Window/SdlInputBridge.h"

using namespace Engine;

namespace {

// Zeroing the event first leaves the unset fields at 0. A non-zero repeat marks a press that the
// system generated because the key was held.
SDL_Event Key(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    return e;
}

// SDL_Event is a union, and motion and button events lay out their fields differently, so the
// member written has to match the type. Coordinates are window pixels counted from the top-left.
// For motion the button argument is unused.
SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = button;
        e.button.which = which;
    }
    return e;
}

// SDL gives touch positions as fractions of the window from 0 to 1, not as pixels, with y growing
// downwards.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Window events share one SDL type and are told apart by this second code. The two numbers carry
// width and height for a size change and stay 0 for focus events.
SDL_Event Window(Uint8 what, int a = 0, int b = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.data1 = a;
    e.window.data2 = b;
    return e;
}

TEST(InputBridge, KeysKeepTheClassicNumbering) {
    struct Case {
        SDL_Keycode sdl;
        KeyCode key;
    };
    // Two SDL keys, Escape and the Back key of a phone, share one engine key. The last row shows
    // that a key without a counterpart gives None.
    const Case cases[] = {
        {SDLK_a, KeyCode::A},         {SDLK_m, KeyCode::M},           {SDLK_SPACE, KeyCode::Space},
        {SDLK_ESCAPE, KeyCode::Escape}, {SDLK_AC_BACK, KeyCode::Escape}, {SDLK_RETURN, KeyCode::Return}, {SDLK_1, KeyCode::Alpha1},
        {SDLK_UP, KeyCode::UpArrow},  {SDLK_LEFT, KeyCode::LeftArrow}, {SDLK_F1, KeyCode::F1},
        {SDLK_F12, KeyCode::F12},     {SDLK_KP_0, KeyCode::Keypad0},   {SDLK_KP_9, KeyCode::Keypad9},
        {SDLK_KP_ENTER, KeyCode::KeypadEnter}, {SDLK_LSHIFT, KeyCode::LeftShift}, {SDLK_RCTRL, KeyCode::RightControl},
        {SDLK_DELETE, KeyCode::Delete}, {SDLK_APPLICATION, KeyCode::None},
    };
    for (const Case& c : cases) EXPECT_EQ(SdlInputBridge::KeyFromSdl(c.sdl), c.key) << SDL_GetKeyName(c.sdl);
}

TEST(InputBridge, KeysAndMouseButtonsReachTheFramesInput) {
    Runtime runtime; // 540 × 960
    // The null joystick means there is no on-screen stick, so mouse events go to the pointer
    // alone.
    SdlInputBridge bridge(runtime, nullptr);
    bridge.Handle(Key(SDL_KEYDOWN, SDLK_m));
    bridge.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20));
    bridge.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_RIGHT));
    runtime.Step(1.0f / 60.0f);
    InputState& input = runtime.input();
    EXPECT_TRUE(input.GetKeyDown(KeyCode::M));
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_TRUE(input.GetMouseButtonDown(1));
    // SDL counts y from the top and the engine from the bottom: 960 - 20 - 0.5 = 939.5. The half
    // pixel moves the point to the pixel's centre, so x 10 becomes 10.5.
    EXPECT_EQ(input.mousePosition(), (Vector2{10.5f, 939.5f})) << "pixel centres, from the bottom-left";

    bridge.Handle(Key(SDL_KEYDOWN, SDLK_m, 1)); // auto-repeat: not a new press
    bridge.Handle(Mouse(SDL_MOUSEMOTION, 100, 900));
    bridge.Handle(Mouse(SDL_MOUSEBUTTONUP, 100, 900));
    // In this second frame M is still held, since no key-up was sent, but its press belongs to the
    // frame before. If the repeat counted as a press, GetKeyDown would be true again.
    runtime.Step(1.0f / 60.0f);
    EXPECT_FALSE(input.GetKeyDown(KeyCode::M));
    EXPECT_TRUE(input.GetKey(KeyCode::M));
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    EXPECT_EQ(input.mousePosition(), (Vector2{100.5f, 59.5f}));
}

// Finger 7 touches first and owns the pointer until it lifts. Finger 8 comes and goes in between
// and must leave no trace in the input.
TEST(InputBridge, TheFirstTouchIsThePointerAndItsMouseEchoIsIgnored) {
    Runtime runtime;
    SdlInputBridge bridge(runtime, nullptr);
    bridge.Handle(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
    // SDL can also report a touch as a mouse event, marked with this device id. Were it handled,
    // the pointer would jump to the corner and a second press would be counted.
    bridge.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    bridge.Handle(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f)); // a second finger
    runtime.Step(1.0f / 60.0f);
    EXPECT_TRUE(runtime.input().GetMouseButtonDown(0));
    // Half of 540 is 270, and a quarter down from the top of 960 is 720 from the bottom. Touch
    // positions get no half-pixel shift, unlike those of the mouse.
    EXPECT_EQ(runtime.input().mousePosition(), (Vector2{270, 720}));
    EXPECT_EQ(runtime.input().frameEvents().size(), 2u) << "one move and one press";
    bridge.Handle(Finger(SDL_FINGERUP, 8, 0.9f, 0.9f));
    runtime.Step(1.0f / 60.0f);
    EXPECT_FALSE(runtime.input().GetMouseButtonUp(0)) << "only the first finger lifts the pointer";
    bridge.Handle(Finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
    runtime.Step(1.0f / 60.0f);
    EXPECT_TRUE(runtime.input().GetMouseButtonUp(0));
}

TEST(InputBridge, FocusResizeAndCloseReachTheRuntime) {
    Runtime runtime;
    // Records each focus call in order, so a repeated or missing call shows up as well as a wrong
    // value.
    struct FocusProbe : Behaviour {
        std::vector<bool> seen;
        void OnApplicationFocus(bool focused) override { seen.push_back(focused); }
    };
    FocusProbe& probe = runtime.CreateObject("probe").AddComponent<FocusProbe>();
    SdlInputBridge bridge(runtime, nullptr);
    // Nothing in this test steps the runtime: focus, screen size and the close request all have to
    // take effect inside Handle.
    bridge.Handle(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_FALSE(runtime.focused());
    bridge.Handle(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_EQ(probe.seen, (std::vector<bool>{false, true}));
    bridge.Handle(Window(SDL_WINDOWEVENT_SIZE_CHANGED, 720, 1280));
    EXPECT_EQ(Graphics::Of(runtime).screenWidth(), 720);
    EXPECT_EQ(Graphics::Of(runtime).screenHeight(), 1280);
    EXPECT_FALSE(bridge.closeRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    bridge.Handle(quit);
    EXPECT_TRUE(bridge.closeRequested());
}

TEST(OnScreenJoystick, ADragInTheLowerPartSteersAndTheReleaseCentresIt) {
    Runtime runtime; // 540 × 960: the stick's zone is the lower 432 pixels
    // The bridge is given this object's address, so the joystick is declared first and outlives
    // the bridge.
    OnScreenJoystick joystick;
    SdlInputBridge bridge(runtime, &joystick);
    // y 800 from the top is about 160 from the bottom, well within the 432-pixel zone.
    bridge.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 270, 800));
    bridge.Handle(Mouse(SDL_MOUSEMOTION, 273, 800)); // inside the dead zone
    EXPECT_FALSE(joystick.active());
    // Deflection is measured from where the press began, not from the edge of the dead zone: 35 /
    // 70 is exactly 0.5.
    bridge.Handle(Mouse(SDL_MOUSEMOTION, 270 + 35, 800));
    runtime.Step(1.0f / 60.0f);
    EXPECT_EQ(runtime.input().joystick(), (Vector2{0.5f, 0})) << "half of the 70-pixel radius to the right";
    // 300 pixels exceed the 70-pixel radius, so the length is held at 1. A smaller SDL y means up,
    // which is positive for the stick.
    bridge.Handle(Mouse(SDL_MOUSEMOTION, 270, 800 - 300)); // far up: full deflection
    runtime.Step(1.0f / 60.0f);
    EXPECT_EQ(runtime.input().joystick(), (Vector2{0, 1}));
    bridge.Handle(Mouse(SDL_MOUSEBUTTONUP, 270, 500));
    runtime.Step(1.0f / 60.0f);
    EXPECT_EQ(runtime.input().joystick(), Vector2::zero());
    EXPECT_TRUE(runtime.input().GetMouseButtonUp(0)) << "the pointer still sees the press";
}

// Both drags travel 100 pixels, more than the stick's radius, so either would give full deflection
// if it steered. The direction is read straight from the joystick, without a step.
TEST(OnScreenJoystick, DragsThatStartHighOrOnTheInterfaceDoNotSteer) {
    Runtime runtime;
    OnScreenJoystick joystick;
    SdlInputBridge bridge(runtime, &joystick);
    bridge.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 270, 100)); // upper part of the screen
    bridge.Handle(Mouse(SDL_MOUSEMOTION, 370, 100));
    EXPECT_EQ(joystick.direction(), Vector2::zero());
    // Ends the first drag, so the next press starts a gesture of its own and is judged by its own
    // position.
    bridge.Handle(Mouse(SDL_MOUSEBUTTONUP, 370, 100));

    Canvas& canvas = UIFactory::CreateCanvas();
    UIFactory::CreateButton("Shop", canvas.transform(), "Shop", {0, -700}, {400, 200}); // over the zone
    // About 130 pixels from the bottom, inside the stick's zone, so only the button under the
    // press can keep the stick still.
    bridge.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 270, 830));
    bridge.Handle(Mouse(SDL_MOUSEMOTION, 370, 830));
    EXPECT_EQ(joystick.direction(), Vector2::zero());
}

} // namespace
