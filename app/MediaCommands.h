// The app's media commands: a headless screenshot, and play in a window.
#pragma once

#include <string>

namespace Engine {
class Runtime;
}

// Steps `frames` frames headless, then writes the frame as a PNG; the process's exit code.
int RunScreenshot(Engine::Runtime& runtime, const std::string& file, int frames);

// Plays in a window for `frames` frames (-1: until closed or quit). Without a display it says so
// and returns false, unless `required`, when it fails with exit code 1 in `exitCode`. With
// `frameTimes`, a line on closing says how fast the frames came and what they cost.
bool RunWindow(Engine::Runtime& runtime, int frames, bool required, int& exitCode, bool frameTimes = false);
