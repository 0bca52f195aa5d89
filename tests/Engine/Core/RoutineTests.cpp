// Timed routines: game-time waits, frames, conditions, nesting, stopping and errors.
#include <gtest/gtest.h>

#include <stdexcept>

#include "Engine/Core/Runtime.h"
#include "Engine/Debug/Log.h"

using namespace Engine;

namespace {

// Starts coroutines on a component of a fresh runtime and advances them by calling Step by hand,
// so each test decides how many frames pass between two checks. What a coroutine has done is read
// from outside, through the log, flag or counter it writes to and through the handle StartRoutine
// returns. The bodies hold references to those locals, so the locals must outlive the last resume.
constexpr float kFrame = 0.1f; // coarse frames make the timing easy to read

struct Host : Behaviour {};

// Writes one entry before, between and after the two waits, so the last entry tells which wait the
// routine is held at.
Routine Steps(std::vector<std::string>& log) {
    log.push_back("begin");
    co_await NextFrame{};
    log.push_back("frame");
    // The wait begins at 0.1 and is due at 0.35, so the step to 0.3 comes too early and the step
    // to 0.4 is the first past it.
    co_await WaitForSeconds{0.25f};
    log.push_back("waited");
}

TEST(Routines, FirstPartRunsAtOnceThenFramesAndGameTime) {
    Runtime runtime;
    Host& host = runtime.CreateObject("h").AddComponent<Host>();
    std::vector<std::string> log;
    RoutineHandle handle = host.StartRoutine(Steps(log));
    // StartRoutine runs the body up to its first co_await before it returns, so no step is needed
    // for this entry.
    EXPECT_EQ(log, (std::vector<std::string>{"begin"}));
    EXPECT_TRUE(handle.IsRunning());
    runtime.Step(kFrame); // t = 0.1
    EXPECT_EQ(log.back(), "frame");
    runtime.Step(kFrame); // 0.2
    runtime.Step(kFrame); // 0.3: 0.2 since the wait began
    EXPECT_EQ(log.back(), "frame");
    runtime.Step(kFrame); // 0.4
    EXPECT_EQ(log.back(), "waited");
    EXPECT_FALSE(handle.IsRunning());
}

TEST(Routines, WaitsAreInScaledTime) {
    Runtime runtime;
    Host& host = runtime.CreateObject("h").AddComponent<Host>();
    bool done = false;
    // The flag is a parameter rather than a capture: parameters are kept in the coroutine's own
    // frame, captures only in the lambda object.
    auto wait = [](bool& flag) -> Routine {
        co_await WaitForSeconds{1.0f};
        flag = true;
    };
    host.StartRoutine(wait(done));
    runtime.time().timeScale = 0.5f;
    // Each step counts as 0.05 of scaled time, so 19 of them give 0.95 of the 1.0 waited for.
    for (int i = 0; i < 19; ++i) runtime.Step(kFrame);
    EXPECT_FALSE(done);
    // The twentieth step brings the sum to about 1.0. One more makes the check independent of how
    // that sum rounds.
    runtime.Step(kFrame);
    runtime.Step(kFrame);
    EXPECT_TRUE(done);
}

TEST(Routines, WaitUntilChecksOncePerLaterFrame) {
    Runtime runtime;
    Host& host = runtime.CreateObject("h").AddComponent<Host>();
    int checks = 0;
    bool open = false, passed = false;
    auto gate = [&]() -> Routine {
        co_await WaitUntil{[&] {
            ++checks;
            return open;
        }};
        passed = true;
    };
    host.StartRoutine(gate());
    EXPECT_EQ(checks, 0);
    runtime.Step(kFrame);
    runtime.Step(kFrame);
    EXPECT_EQ(checks, 2);
    open = true;
    // The third check finds the gate open, and the rest of the body runs within the same step.
    runtime.Step(kFrame);
    EXPECT_TRUE(passed);
}

TEST(Routines, NestedRoutineRunsToCompletionInsideItsParent) {
    Runtime runtime;
    Host& host = runtime.CreateObject("h").AddComponent<Host>();
    std::vector<std::string> log;
    auto child = [&](int n) -> Routine {
        for (int i = 0; i < n; ++i) {
            log.push_back("child" + std::to_string(i));
            co_await NextFrame{};
        }
    };
    auto parent = [&]() -> Routine {
        log.push_back("parent");
        // The child starts within the parent's first run, so "child0" is logged before any step.
        // The first step logs "child1", and the second ends the child and carries the parent on to
        // "after" in the same frame.
        co_await child(2);
        log.push_back("after");
    };
    host.StartRoutine(parent());
    EXPECT_EQ(log, (std::vector<std::string>{"parent", "child0"}));
    runtime.Step(kFrame);
    runtime.Step(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"parent", "child0", "child1", "after"}));
}

TEST(Routines, StoppedByHandleByDestroyAndByDeactivation) {
    Runtime runtime;
    int ticks[3] = {0, 0, 0};
    // It has no end of its own, so a counter that stands still shows that something outside ended
    // the routine.
    auto forever = [](int& counter) -> Routine {
        while (true) {
            co_await NextFrame{};
            ++counter;
        }
    };
    Host& a = runtime.CreateObject("a").AddComponent<Host>();
    Host& b = runtime.CreateObject("b").AddComponent<Host>();
    Host& c = runtime.CreateObject("c").AddComponent<Host>();
    RoutineHandle ha = a.StartRoutine(forever(ticks[0]));
    RoutineHandle hb = b.StartRoutine(forever(ticks[1]));
    RoutineHandle hc = c.StartRoutine(forever(ticks[2]));
    runtime.Step(kFrame);
    a.StopRoutine(ha);
    // Destroying waits for the end of the next frame, so b ticks once more and reaches 2, while a
    // and c are cut off at once and stay at 1.
    runtime.Destroy(b.gameObject());
    c.gameObject().SetActive(false);
    runtime.Step(kFrame);
    runtime.Step(kFrame);
    EXPECT_FALSE(ha.IsRunning());
    EXPECT_FALSE(hb.IsRunning());
    EXPECT_FALSE(hc.IsRunning());
    EXPECT_EQ(ticks[0], 1);
    EXPECT_EQ(ticks[1], 2) << "alive until the end of the frame it was destroyed in";
    EXPECT_EQ(ticks[2], 1);
    EXPECT_EQ(runtime.routines().RunningCount(), 0u);
}

TEST(Routines, ExceptionIsLoggedAndEndsTheRoutine) {
    LogCapture log;
    Runtime runtime;
    Host& host = runtime.CreateObject("h").AddComponent<Host>();
    auto failing = []() -> Routine {
        co_await NextFrame{};
        throw std::runtime_error("routine failed");
    };
    // The exception leaves the child through the parent's co_await, yet it is logged once and not
    // once for each level.
    auto parent = [&]() -> Routine { co_await failing(); };
    RoutineHandle handle = host.StartRoutine(parent());
    runtime.Step(kFrame);
    EXPECT_EQ(log.Count("routine failed"), 1);
    EXPECT_FALSE(handle.IsRunning());
}

TEST(Routines, CannotStartOnInactiveObject) {
    LogCapture log;
    Runtime runtime;
    Host& host = runtime.CreateObject("h").AddComponent<Host>();
    host.gameObject().SetActive(false);
    bool ran = false;
    auto r = [&]() -> Routine {
        ran = true;
        co_return;
    };
    // Calling r() only makes the routine. Its body does not begin by itself, so a refused start
    // leaves the flag untouched.
    EXPECT_FALSE(host.StartRoutine(r()).IsRunning());
    EXPECT_FALSE(ran);
    EXPECT_EQ(log.lines().size(), 1u);
}

} // namespace
