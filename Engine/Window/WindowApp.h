// WindowApp: plays a runtime in an SDL2 window — it feeds the window's events into the input,
// steps the runtime in fixed steps of 1/target frame rate (Application::SetTargetFrameRate, 60
// when unset) as real time accumulates (FixedStepClock.h), draws the frame (with the on-screen
// joystick and the cursor) and sleeps until the next step is due. It ends when the window is
// closed, when the game calls Application::Quit, or after maxFrames steps.
#pragma once

#include <functional>
#include <string>

#include "Engine/Window/OnScreenJoystick.h"

namespace Engine {

class Runtime;

struct WindowSettings {
    std::string title = "Skirmish";
    int maxFrames = -1;               // logic steps before the window closes by itself; -1: no limit
    bool joystick = true;             // the on-screen joystick in the lower part of the screen
    JoystickSettings joystickSettings;
    // Called once the window is open, before the first frame (the app turns on sound here).
    std::function<void(Runtime&)> onOpened;
};

enum class WindowExit {
    NoDisplay,                        // no window could be opened; nothing ran
    Closed,                           // the player closed the window
    Quit,                             // the game called Application::Quit
    FrameLimit,                       // maxFrames were played
};

// How the window kept up: what each drawn frame cost, measured on the real clock.
struct WindowStats {
    int framesDrawn = 0;
    double seconds = 0.0;             // from the first drawn frame to the last
    double logicSeconds = 0.0;        // in the logic steps, summed over the frames
    double drawSeconds = 0.0;         // building, drawing and presenting the frames, summed
    double drawP95 = 0.0;             // seconds: 95 of 100 frames were drawn within this
    double worstFrame = 0.0;          // seconds of the slowest frame's logic and drawing
    int slowFrames = 0;               // frames whose logic and drawing took longer than a step
    std::string renderer;             // SDL's renderer, and whether the frames were rasterised here

    [[nodiscard]] double framesPerSecond() const { return seconds > 0.0 ? (framesDrawn - 1) / seconds : 0.0; }
};

struct WindowResult {
    WindowExit exit = WindowExit::NoDisplay;
    std::string message;              // why no window opened
    int frames = 0;                   // logic steps played
    WindowStats stats;
};

class WindowApp {
public:
    // The window has the screen's size (Graphics, 540 × 960 by default).
    static WindowResult Run(Runtime& runtime, const WindowSettings& settings = {});
    // Whether a display seems reachable (an X11 or Wayland display, or an SDL video driver chosen
    // by SDL_VIDEODRIVER).
    static bool DisplayAvailable();
};

} // namespace Engine
