// The application as game code sees it: data folder, frame rate, quitting, focus.
#pragma once

#include <filesystem>

namespace Engine {

class Application {
public:
    // The persistent-data folder of the current runtime.
    static std::filesystem::path persistentDataPath();
    static int targetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);
    // Asks the app to stop after the current frame.
    static void Quit();
    static bool isFocused();
};

} // namespace Engine
