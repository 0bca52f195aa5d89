// Frame time, game (scaled) time, unscaled time and frame count.
#pragma once

namespace Engine {

struct TimeState {
    float deltaTime = 0.0f;          // seconds of game time this frame (fixedDeltaTime inside a fixed step)
    float unscaledDeltaTime = 0.0f;  // seconds of real time this frame
    float timeScale = 1.0f;          // game time per real time; 0 pauses fixed steps and waits
    float fixedDeltaTime = 0.02f;    // seconds of game time per fixed step
    float maximumDeltaTime = 1.0f / 3.0f; // a longer frame counts as this long
    double time = 0.0;               // game time since start (fixedTime inside a fixed step)
    double unscaledTime = 0.0;
    double fixedTime = 0.0;          // game time of the last fixed step
    int frameCount = 0;              // frames begun since start; 1 during the first frame
    int targetFrameRate = -1;        // frames per second the window loop aims at; -1: as fast as it can
    bool inFixedStep = false;
};

// The current runtime's time, in the engine's usual terms.
class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();
    static float unscaledTime();
    static float fixedDeltaTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static int frameCount();
};

} // namespace Engine
