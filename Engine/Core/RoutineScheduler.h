// Runs the timed routines of one runtime (engine-internal; components use StartRoutine).
#pragma once

#include <memory>
#include <vector>

#include "Engine/Core/Routine.h"

namespace Engine {

struct RoutineRecord {
    enum class Wait { None, Seconds, Frame, Until };

    Routine::Handle root;
    std::coroutine_handle<> leaf; // innermost routine to resume
    Component* owner = nullptr;
    RoutineScheduler* scheduler = nullptr;
    Liveness* life = nullptr;     // alive while the routine runs; RoutineHandles read it
    Wait wait = Wait::None;
    double resumeTime = 0.0;      // game time, for Wait::Seconds
    int suspendedInFrame = 0;     // waits resume only in a later frame
    std::function<bool()> until;
    bool running = false;         // inside a resume right now
    bool stopRequested = false;   // stopped while running: ends at its next suspension
    bool ended = false;
};

class RoutineScheduler {
public:
    RoutineScheduler(const double& gameTime, const int& frameCount) : _gameTime(gameTime), _frameCount(frameCount) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine up to its first suspension and keeps it if it has not ended.
    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(const RoutineHandle& handle);
    void StopAll(const Component& owner);
    // The frame's routine step: resumes every routine whose wait is over. Routines started
    // during the step wait for the next frame's step.
    void Tick();
    [[nodiscard]] std::size_t RunningCount() const;

    double gameTime() const { return _gameTime; }
    int frameCount() const { return _frameCount; }

private:
    void Resume(RoutineRecord& record);
    void End(RoutineRecord& record);
    bool Ready(RoutineRecord& record);

    const double& _gameTime;
    const int& _frameCount;
    std::vector<std::unique_ptr<RoutineRecord>> _records;
};

} // namespace Engine
