// Rail point controllers: acceleration and braking, the probe and its callback, completion,
// noise, shared inversion, rails of length 0, and callbacks that restart the controller.
#include "Tessera/Scripts/RailSystem/RailPointController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Tessera/RailSystem/RailFixtures.h"

namespace {

using namespace RailFixtures;

class RailPointControllerTest : public testing::Test {
protected:
    Engine::Runtime runtime;

    // The controller has a rail but is not moving until GoToStart or ResumeMovement is called. The
    // defaults, 2 units per second and 1 per second squared, lie behind most numbers below: full
    // speed takes 2 seconds to reach, and braking from it takes 2² / (2 × 1) = 2 units.
    RailPointController& MakeController(Rail& rail, float speed = 2.0f, float acceleration = 1.0f) {
        auto& controller = Engine::GameObject::Create("Mover").AddComponent<RailPointController>();
        controller.speed = speed;
        controller.acceleration = acceleration;
        controller.AssignRail(rail);
        return controller;
    }
    void Advance(float seconds, float dt = 0.05f) {
        // Adding 0.5 rounds to the nearest number of steps. Plain truncation could lose a step
        // when a quotient such as 1 / 0.05 comes out just under 20.
        for (int i = 0, n = static_cast<int>(seconds / dt + 0.5f); i < n; ++i) runtime.Step(dt);
    }
};

TEST_F(RailPointControllerTest, AcceleratesFromStandstillToTheCruiseSpeed) {
    Rail& rail = MakeRail({{0, 0, 0}, {100, 0, 0}}, 100.0f / 3.0f); // uniform in raw t as well
    RailPointController& controller = MakeController(rail);
    controller.GoToStart(true);
    Advance(1.0f);
    EXPECT_NEAR(controller.CurrentSpeed(), 1.0f, 1e-4f);
    Advance(2.0f);
    EXPECT_NEAR(controller.CurrentSpeed(), 2.0f, 1e-6f);
    EXPECT_NEAR(controller.LastTangentVector().x, 2.0f, 1e-4f) << "velocity = unit tangent × the step's speed";
    // Distance travelled: 0.5 s² × 1 + 1 s × 2 over 3 s, within a frame's rounding.
    EXPECT_NEAR(controller.transform().position().x, 4.0f, 0.1f);
    // The cut is immediate: braking at 1 per second squared would have left the speed at 1.95
    // after this one step of 0.05.
    controller.SetSpeed(1.0f);
    Advance(0.05f);
    EXPECT_EQ(controller.CurrentSpeed(), 1.0f) << "a lower cruise speed cuts the speed at the next step";
}

// The look-ahead is left at its default, which the numbers show to be 4 units: on a rail of 10 the
// probe reaches the end when the mover is at t = 0.6. GoToStart(false) starts at full speed, so
// the ride takes about 5 seconds.
TEST_F(RailPointControllerTest, TheProbeCallbackFiresOnceAtTheLookAheadAndTheCompletedCallbackOnceAtTheEnd) {
    Rail& rail = MakeRail({{0, 0, 0}, {10, 0, 0}});
    RailPointController& controller = MakeController(rail);
    std::vector<float> probeAt, completedAt;
    controller.SetProbeCallback([&] { probeAt.push_back(controller.CurrentT()); });
    controller.SetCallback([&] { completedAt.push_back(controller.CurrentT()); });
    controller.GoToStart(false);
    EXPECT_TRUE(probeAt.empty());
    float lastT = 0.0f;
    // 200 steps make 10 seconds, about twice the ride, so a callback that fired again after the
    // end would be counted.
    for (int frame = 0; frame < 200; ++frame) {
        const std::size_t before = probeAt.size();
        lastT = controller.CurrentT();
        runtime.Step(0.05f);
        // Compares t before the step with t inside the callback, which pins the callback to the
        // very step that crosses 0.6.
        if (probeAt.size() > before) {
            EXPECT_LT(lastT, 0.6f);
            EXPECT_GE(probeAt.back(), 0.6f);
        }
    }
    EXPECT_EQ(probeAt.size(), 1u);
    ASSERT_EQ(completedAt.size(), 1u);
    // Exact equality: t is already held at 1 when the callback runs, although the last step may
    // reach past the end.
    EXPECT_EQ(completedAt[0], 1.0f);
    EXPECT_TRUE(controller.RailCompleted());
    EXPECT_EQ(controller.CurrentT(), 1.0f);
    EXPECT_EQ(controller.CurrentSpeed(), 0.0f);
    EXPECT_NEAR(controller.transform().position().x, 10.0f, 1e-3f);
}

// With 3 units of rail and 4 of look-ahead the probe is past the end from the start. A probe
// callback therefore has to be set before GoToStart, and it must be ready to run inside that call.
TEST_F(RailPointControllerTest, OnARailShorterThanTheLookAheadTheProbeCallbackFiresInsideGoToStart) {
    Rail& rail = MakeRail({{0, 0, 0}, {3, 0, 0}});
    RailPointController& controller = MakeController(rail);
    int probes = 0;
    controller.SetProbeCallback([&] { ++probes; });
    controller.GoToStart(true);
    EXPECT_EQ(probes, 1);
    EXPECT_NEAR(controller.ProbePosition().x, 3.0f, 1e-3f) << "no next rail: the probe rests at the end";
}

TEST_F(RailPointControllerTest, TheProbeContinuesOntoTheNextRail) {
    Rail& rail = MakeRail({{0, 0, 0}, {10, 0, 0}});
    Rail& next = MakeRail({{10, 0, 0}, {10, 0, 10}});
    RailPointController& controller = MakeController(rail);
    EXPECT_EQ(controller.ProbePosition(), controller.transform().position()) << "before a rail, the object's own place";
    controller.AssignNextRail(&next);
    controller.GoToStart(false);
    Advance(4.0f); // 8 units at full speed: 2 units beyond the end on the next rail
    EXPECT_NEAR(controller.ProbePosition().x, 10.0f, 0.05f);
    // The probe is 4 ahead of the mover and the corner lies at 10, so its way along the next rail
    // is x + 4 - 10 = x - 6, about 2 here.
    EXPECT_NEAR(controller.ProbePosition().z, controller.transform().position().x - 6.0f, 0.05f);
}

TEST_F(RailPointControllerTest, EndBrakingStartsAtTheBrakingPointAndCrawlsIntoTheEnd) {
    struct Case {
        float length;
        float wantBrakingT;
        float wantDeceleration;
    };
    // Braking from speed 2 at 1 needs 2 units, so on 10 units it starts at t = 0.8. A rail of 1
    // unit is too short for that: braking starts almost at once, at 0.01, and the deceleration
    // rises to 2² / (2 × 1) = 2 to fit the length.
    const Case cases[] = {{10.0f, 0.8f, 1.0f}, {1.0f, 0.01f, 2.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        Rail& rail = MakeRail({{0, 0, 0}, {c.length, 0, 0}});
        RailPointController& controller = MakeController(rail);
        controller.SetBrakeOnEnd(true);
        // No step has run and GoToStart was not called: SetBrakeOnEnd works out both values
        // straight away from the rail and the speed.
        EXPECT_NEAR(controller.BrakingT(), c.wantBrakingT, 1e-5f);
        EXPECT_NEAR(controller.CurrentAcceleration(), c.wantDeceleration, 1e-5f);
    }

    Rail& rail = MakeRail({{0, 0, 0}, {30, 0, 0}});
    RailPointController& controller = MakeController(rail);
    controller.GoToStart(false);
    controller.SetBrakeOnEnd(true); // from 28/30 on
    float slowest = 10.0f;
    // The limit of 60 seconds turns a mover that never arrives into a failed check instead of an
    // endless loop.
    while (!controller.RailCompleted() && runtime.time().time < 60.0) {
        runtime.Step(0.05f);
        // One step at full speed covers 0.1 units, about 0.0033 of t, so the margin of 0.01 keeps
        // steps near the braking point out of this check.
        if (controller.CurrentT() < 28.0f / 30.0f - 0.01f) {
            EXPECT_FALSE(controller.braking());
        }
        // The speed is 0 once the rail is completed, so that step is left out. What remains shows
        // that the mover slows below 1 but not under 0.25, and so does not stall short of the end.
        if (!controller.RailCompleted()) slowest = std::min(slowest, controller.CurrentSpeed());
    }
    EXPECT_TRUE(controller.RailCompleted());
    EXPECT_GE(slowest, 0.25f);
    EXPECT_LT(slowest, 1.0f);
}

TEST_F(RailPointControllerTest, BrakeStopsAtTwiceTheAccelerationAndReleaseRestoresIt) {
    Rail& rail = MakeRail({{0, 0, 0}, {100, 0, 0}});
    RailPointController& controller = MakeController(rail);
    controller.GoToStart(false);
    controller.Brake();
    EXPECT_EQ(controller.CurrentAcceleration(), 2.0f);
    Advance(0.5f);
    EXPECT_NEAR(controller.CurrentSpeed(), 1.0f, 1e-4f);
    // From speed 1 at a deceleration of 2 the mover stops after half of this second; the other
    // half shows that the speed stays at 0 and does not turn negative.
    Advance(1.0f);
    EXPECT_EQ(controller.CurrentSpeed(), 0.0f);
    const float stoppedAt = controller.CurrentT();
    Advance(1.0f);
    EXPECT_EQ(controller.CurrentT(), stoppedAt);
    // Releasing is enough to move off again: the speed builds up from 0 at the normal rate, with
    // no call to GoToStart or ResumeMovement.
    controller.ReleaseBrakes();
    EXPECT_EQ(controller.CurrentAcceleration(), 1.0f);
    Advance(1.0f);
    EXPECT_NEAR(controller.CurrentSpeed(), 1.0f, 1e-4f);
}

TEST_F(RailPointControllerTest, NoiseOnlySlowsAndOnlyAboveItsAmplitude) {
    Rail& rail = MakeRail({{0, 0, 0}, {1000, 0, 0}});
    RailPointController& controller = MakeController(rail, 2.0f);
    controller.speedNoise = 0.5f;
    controller.GoToStart(false);
    float low = 10.0f, high = 0.0f;
    for (int frame = 0; frame < 300; ++frame) {
        runtime.Step(1.0f / 60.0f);
        // The length of this vector is the speed the step really used, noise included, whereas
        // CurrentSpeed leaves the noise out. With an amplitude of 0.5 it has to stay between 1.5
        // and 2.
        const float stepSpeed = controller.LastTangentVector().magnitude();
        low = std::min(low, stepSpeed);
        high = std::max(high, stepSpeed);
    }
    EXPECT_GE(low, 1.5f - 1e-4f);
    EXPECT_LE(high, 2.0f + 1e-4f);
    EXPECT_GT(high - low, 0.1f) << "the noise varies";
    EXPECT_EQ(controller.CurrentSpeed(), 2.0f) << "the noise leaves the speed itself alone";

    // Below the amplitude, full noise could make the step speed negative (0.4 - 0.5 = -0.1), so
    // here the noise must have no effect at all.
    controller.SetSpeed(0.4f);
    for (int frame = 0; frame < 60; ++frame) {
        runtime.Step(1.0f / 60.0f);
        EXPECT_NEAR(controller.LastTangentVector().magnitude(), 0.4f, 1e-4f);
    }
}

// The direction is a state of the rail, not of the controller: whoever sets it last decides for
// all users. So a starts at x = 10 without having asked to go backwards.
TEST_F(RailPointControllerTest, GoingBackwardsInvertsTheSharedRailForEveryUser) {
    Rail& rail = MakeRail({{0, 0, 0}, {10, 0, 0}});
    RailPointController& a = MakeController(rail);
    RailPointController& b = MakeController(rail);
    b.SetBackwards(true);
    EXPECT_TRUE(rail.IsInverted());
    a.GoToStart(false);
    EXPECT_NEAR(a.transform().position().x, 10.0f, 1e-3f) << "a now starts from the rail's last point";
    a.SetBackwards(false);
    b.AssignRail(rail); // b keeps its own direction and inverts the rail again
    EXPECT_TRUE(rail.IsInverted());
}

TEST_F(RailPointControllerTest, ARailOfLengthZeroOrACruiseSpeedOfZeroStandsStillWithoutCallbacks) {
    Rail& point = MakeRail({{2, 0, 2}, {2, 0, 2}});
    Engine::GameObject& lone = Engine::GameObject::Create("Unbuilt");
    Rail& unbuilt = lone.AddComponent<Rail>();
    Rail& normal = MakeRail({{0, 0, 0}, {10, 0, 0}});
    struct Case {
        const char* name;
        Rail* rail;
        float speed;
    };
    // Three ways to have no progress: a rail of length 0, a rail component that was never given
    // points, and a normal rail with no speed. Each must leave t at 0 and not report completion.
    const Case cases[] = {{"coincident points", &point, 2.0f}, {"unbuilt", &unbuilt, 2.0f}, {"speed 0", &normal, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RailPointController& controller = MakeController(*c.rail, c.speed);
        int callbacks = 0;
        controller.SetProbeCallback([&] { ++callbacks; });
        controller.SetCallback([&] { ++callbacks; });
        const Vector3 start = controller.transform().position();
        controller.GoToStart(true);
        Advance(2.0f);
        EXPECT_EQ(callbacks, 0);
        EXPECT_EQ(controller.CurrentT(), 0.0f);
        EXPECT_FALSE(controller.RailCompleted());
        // An unbuilt rail offers no place to put the mover, so it must stay where it was created.
        if (c.rail == &unbuilt) {
            EXPECT_EQ(controller.transform().position(), start);
        }
        // The callbacks refer to a counter that ends with this iteration, while the later cases go
        // on stepping the same runtime.
        controller.gameObject().SetActive(false);
    }
}

TEST_F(RailPointControllerTest, ResumingWithoutGoToStartMovesAtTheNormalAcceleration) {
    Rail& rail = MakeRail({{0, 0, 0}, {100, 0, 0}});
    RailPointController& controller = MakeController(rail, 2.0f, 1.0f);
    controller.acceleration = 4.0f; // set after creation, as a scene does
    controller.ResumeMovement();
    Advance(0.25f);
    EXPECT_NEAR(controller.CurrentSpeed(), 1.0f, 1e-4f);
    EXPECT_GT(controller.CurrentT(), 0.0f);
    // Unlike Brake, this does not slow the mover down gradually: t stays put from here on.
    controller.StopMovement();
    const float t = controller.CurrentT();
    Advance(0.5f);
    EXPECT_EQ(controller.CurrentT(), t);
}

TEST_F(RailPointControllerTest, TheCompletedCallbackMayAssignTheNextRailAndRestart) {
    Rail& first = MakeRail({{0, 0, 0}, {2, 0, 0}});
    Rail& second = MakeRail({{2, 0, 0}, {2, 0, 4}});
    RailPointController& controller = MakeController(first);
    controller.lookAhead = 0.5f;
    std::vector<std::string> events;
    // Replaces the very callback that is running, so the controller must keep that callable alive
    // until it returns: the lines after SetCallback still read its captures. GoToStart comes last
    // because it can itself fire the probe callback on a short rail.
    controller.SetCallback([&] {
        events.push_back("first completed");
        controller.AssignRail(second);
        controller.SetCallback([&] { events.push_back("second completed"); });
        controller.SetProbeCallback([&] { events.push_back("second probe"); });
        controller.GoToStart(false);
    });
    controller.GoToStart(false);
    // The two rails take about 1 and 2 seconds at full speed, which leaves a second in which an
    // extra event would show up in the list.
    Advance(4.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"first completed", "second probe", "second completed"}));
    EXPECT_NEAR(controller.transform().position().z, 4.0f, 1e-3f);
}

} // namespace
