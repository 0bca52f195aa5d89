// The window's fixed-step clock: real time in, whole logic steps out, a stall capped.
#include <gtest/gtest.h>

#include <vector>

#include "Engine/Window/FixedStepClock.h"

namespace {

using Engine::FixedStepClock;

TEST(FixedStepClock, RunsWholeStepsAndCarriesTheRemainder) {
    struct Case {
        const char* name;
        std::vector<double> frames; // real seconds between drawn frames
        std::vector<int> steps;     // steps run at each
    };
    const double s = 1.0 / 60.0;
    // In the uneven case the carried fractions are 0.6, then 1.2 (one step, 0.2 left), 0.8, and
    // 2.0 (two steps). In the stall case one second holds 60 steps; eight run and the rest is
    // forgotten, so the next ordinary frame runs just one.
    const Case cases[] = {
        {"a display at the step's own rate", {s, s, s}, {1, 1, 1}},
        {"a 120 Hz display runs a step every other frame", {s / 2, s / 2, s / 2, s / 2}, {0, 1, 0, 1}},
        {"a 30 Hz display runs two steps a frame", {2 * s, 2 * s}, {2, 2}},
        {"uneven frames add up", {0.6 * s, 0.6 * s, 0.6 * s, 1.2 * s}, {0, 1, 0, 2}},
        {"a stall runs at most eight and drops the rest", {1.0, s}, {8, 1}},
        {"time running backwards counts as none", {-1.0, s}, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new clock for each case keeps one case's remainder out of the next.
        FixedStepClock clock(s, 8);
        std::vector<int> steps;
        for (double elapsed : c.frames) steps.push_back(clock.Advance(elapsed));
        EXPECT_EQ(steps, c.steps);
    }
}

TEST(FixedStepClock, TellsHowLongUntilTheNextStep) {
    FixedStepClock clock(0.02, 8);
    EXPECT_EQ(clock.Advance(0.005), 0);
    EXPECT_NEAR(clock.untilNextStep(), 0.015, 1e-12);
    // 0.005 and 0.015 add up to one whole step of 0.02, which leaves no remainder and so a full
    // step to wait.
    EXPECT_EQ(clock.Advance(0.015), 1);
    EXPECT_NEAR(clock.untilNextStep(), 0.02, 1e-12);
}

} // namespace
