// Screenshot and window commands of the app.
#include "MediaCommands.h"

#include <cstdio>

#include "Engine/Audio/AudioSystem.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Rendering/OffscreenRenderer.h"
#include "Engine/Window/WindowApp.h"

// Drives a runtime that the caller has set up, either headless for one picture or through a window
// until it closes, and turns the outcome into an exit code. Failures are explained on stderr,
// while the timing line goes to stdout.
int RunScreenshot(Engine::Runtime& runtime, const std::string& file, int frames) {
    runtime.StepFrames(frames);
    if (auto error = Engine::OffscreenRenderer::SavePng(runtime, file)) {
        std::fprintf(stderr, "skirmish: screenshot failed: %s\n", error->c_str());
        return 1;
    }
    return 0;
}

bool RunWindow(Engine::Runtime& runtime, int frames, bool required, int& exitCode, bool frameTimes) {
    Engine::WindowSettings settings;
    settings.maxFrames = frames;
    // Sound plays in the window; headless runs stay silent. Without a device it stays silent too.
    settings.onOpened = [](Engine::Runtime& r) { r.system<Engine::AudioSystem>().UseSdlAudio(); };
    Engine::WindowResult result = Engine::WindowApp::Run(runtime, settings);
    if (result.exit == Engine::WindowExit::NoDisplay) {
        std::fprintf(stderr, "skirmish: %s; %s\n", result.message.c_str(), required ? "cannot open the window" : "playing headless");
        exitCode = 1;
        // True means that exitCode is the final result. When the window is optional this returns
        // false with exitCode already at 1, so a caller that carries on headless must go by the
        // return value.
        return required;
    }
    // No drawn frames would mean dividing by zero. 600 frames with 1.2 s of logic print as 2.00 ms
    // a frame.
    if (frameTimes && result.stats.framesDrawn > 0) {
        const Engine::WindowStats& s = result.stats;
        const double n = s.framesDrawn;
        std::printf("window: %d frames drawn in %.1f s, %.1f a second; a frame: logic %.2f ms, drawing %.2f ms (95%% within "
                    "%.1f ms), the slowest %.1f ms; %d frames over one step; %s\n",
                    s.framesDrawn, s.seconds, s.framesPerSecond(), s.logicSeconds / n * 1e3, s.drawSeconds / n * 1e3,
                    s.drawP95 * 1e3, s.worstFrame * 1e3, s.slowFrames, s.renderer.c_str());
    }
    exitCode = 0;
    return true;
}
