// Rail navigation agents: trips along chains and forks, registration as they go, end-braking,
// jams and their events, unreachable destinations and empty networks, destruction.
#include "Tessera/Scripts/RailSystem/RailNavigationAgent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Tessera/RailSystem/RailFixtures.h"

namespace {

using namespace RailFixtures;

// Sends agents over small networks built from rails whose ends touch, and checks which rail they
// are on, when they call back and how they react to each other. SetDestination chooses the first
// rail at once, stepping the runtime moves the agent from rail to rail, and the grid's list of
// agents per rail follows along. That list links the agents: it steers the choice at a fork and
// must hold no leftovers after a trip or a destruction. RunUntil polls once per frame, so
// conditions see the state between frames.
class RailNavigationAgentTest : public testing::Test {
protected:
    Engine::Runtime runtime;

    // Steps 1/60 s frames until the condition holds or the time runs out; false on time-out.
    template <class Fn> bool RunUntil(Fn&& done, float seconds = 60.0f) {
        // The condition is checked before each step, so one that already holds costs no frame; the
        // check after the loop catches one met by the last step.
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame) {
            if (done()) return true;
            runtime.Step(1.0f / 60.0f);
        }
        return done();
    }
    void Run(float seconds) {
        // A condition that never holds makes RunUntil use up the whole time.
        RunUntil([] { return false; }, seconds);
    }
};

TEST_F(RailNavigationAgentTest, DrivesAChainRegisteringOnEachRailAndCallsBackOnceAtTheEnd) {
    Rail& a = MakeRail({{0, 0, 0}, {10, 0, 0}}, 10.0f / 3.0f, "A");
    Rail& b = MakeRail({{10, 0, 0}, {20, 0, 0}}, 10.0f / 3.0f, "B");
    Rail& c = MakeRail({{20, 0, 0}, {30, 0, 0}}, 10.0f / 3.0f, "C");
    RailNavigationGrid& grid = MakeGrid({&a, &b, &c});
    // The agent starts 0.2 units off the first node, and the destination below lies 1 unit past
    // the last, so the trip has to work from nearby nodes and end at x = 30.
    TestAgent& agent = MakeAgent(grid, {0.2f, 0, 0}, 5.0f);
    int arrivals = 0;
    std::vector<std::string> occupied; // the rails the agent is listed on, whenever that changes
    agent.SetDestination({31, 0, 0}, false, [&] { ++arrivals; });
    std::string last;
    RunUntil([&] {
        std::string now;
        // Names are joined, so being listed on two rails at once would appear as "AB" and a gap as
        // an empty string. The expected A, B, C rules out both at the polled frames.
        for (Rail* r : {&a, &b, &c})
            for (RailNavigationAgent* listed : grid.AgentsOnRail(*r))
                if (listed == &agent) now += r->name();
        if (now != last) occupied.push_back(now);
        last = now;
        return arrivals > 0;
    });
    EXPECT_EQ(occupied, (std::vector<std::string>{"A", "B", "C"}));
    // Runs on past the arrival to show that the callback is not repeated.
    Run(2.0f);
    EXPECT_EQ(arrivals, 1);
    EXPECT_NEAR(agent.transform().position().x, 30.0f, 1e-3f);
    ASSERT_EQ(agent.railHistory().size(), 3u);
    EXPECT_EQ(grid.AgentsOnRail(c).size(), 1u) << "it stays registered on its last rail";
    EXPECT_TRUE(agent.endOfTrack());
}

TEST_F(RailNavigationAgentTest, WithBrakeOnEndOnlyTheFinalRailCrawlsIntoTheEnd) {
    Rail& a = MakeRail({{0, 0, 0}, {20, 0, 0}}, 20.0f / 3.0f, "A");
    Rail& b = MakeRail({{20, 0, 0}, {40, 0, 0}}, 20.0f / 3.0f, "B");
    RailNavigationGrid& grid = MakeGrid({&a, &b});
    TestAgent& agent = MakeAgent(grid, {0, 0, 0}, 4.0f);
    agent.controller()->acceleration = 2.0f; // braking distance 4: from 16/20 on
    bool arrived = false;
    agent.SetDestination({40, 0, 0}, true, [&] { arrived = true; });
    EXPECT_LE(agent.controller()->BrakingT(), 0.0f) << "the first rail does not arrive at the end node";
    // Starts above any speed the agent can reach, so the first sample replaces it.
    float slowestOnA = 10.0f, slowestOnB = 10.0f;
    RunUntil([&] {
        const bool onB = agent.currentRail() == &b;
        // Reaching speed 4 at 2 units/s² takes 2 s, so waiting 2.5 s keeps the start from
        // standstill out of the minimum. Samples after the rail's end are left out as well.
        if (runtime.time().time > 2.5 && !agent.controller()->RailCompleted()) {
            float& slowest = onB ? slowestOnB : slowestOnA;
            slowest = std::min(slowest, agent.GetCurrentSpeed());
        }
        return arrived;
    });
    // The braking distance is 4² / (2 × 2) = 4, so braking starts at (20 − 4) / 20 = 0.8 of the
    // final rail.
    EXPECT_NEAR(agent.controller()->BrakingT(), 0.8f, 1e-5f);
    EXPECT_NEAR(slowestOnA, 4.0f, 1e-4f) << "rails after the first are entered at full speed";
    EXPECT_LT(slowestOnB, 1.0f);
    // The crawl has a floor, which keeps the agent moving until it reaches the end.
    EXPECT_GE(slowestOnB, 0.25f);
}

TEST_F(RailNavigationAgentTest, ARearAgentBrakesForOneAheadWaitsInOneSecondStepsAndGoesOn) {
    Rail& road = MakeRail({{0, 0, 0}, {60, 0, 0}}, 20.0f, "Road");
    RailNavigationGrid& grid = MakeGrid({&road});
    TestAgent& front = MakeAgent(grid, {0, 0, 0}, 2.0f, "Front");
    bool frontArrived = false;
    front.SetDestination({60, 0, 0}, false, [&] { frontArrived = true; });
    // Drive it 6 units down the road, then hold it there.
    ASSERT_TRUE(RunUntil([&] { return front.transform().position().x >= 6.0f; }));
    // The stopped agent stays listed on the road, which is what makes it an obstacle for the one
    // behind.
    front.controller()->StopMovement();

    TestAgent& rear = MakeAgent(grid, {0, 0, 0}, 2.0f, "Rear");
    std::vector<std::pair<double, bool>> events;
    rear.OnStuckInJam.AddListener([&](bool stuck) { events.emplace_back(runtime.time().time, stuck); });
    rear.SetDestination({60, 0, 0}, false, [] {});
    ASSERT_TRUE(RunUntil([&] { return rear.InJam(); }, 5.0f)) << "the probe comes within 3 units of the front one";
    const double jammedAt = runtime.time().time;
    ASSERT_TRUE(RunUntil([&] { return rear.GetCurrentSpeed() == 0.0f; }, 5.0f));
    EXPECT_LT(rear.transform().position().x, 6.0f);
    // Long enough for two of the one-second waits, counted from the moment the jam began.
    Run(2.2f);
    ASSERT_GE(events.size(), 2u);
    EXPECT_TRUE(events[0].second);
    EXPECT_NEAR(events[0].first - jammedAt, 1.0, 0.05);
    EXPECT_NEAR(events[1].first - events[0].first, 1.0, 0.05);

    events.clear();
    front.controller()->ResumeMovement();
    ASSERT_TRUE(RunUntil([&] { return !rear.InJam(); }, 20.0f));
    // Must hold before the last two events are indexed below.
    ASSERT_GE(events.size(), 2u);
    EXPECT_TRUE(events[events.size() - 2].second) << "in the frame the way is free: true, then false";
    EXPECT_FALSE(events.back().second);
    // Equal times show that both events were raised in the same frame.
    EXPECT_EQ(events[events.size() - 2].first, events.back().first);
    Run(1.0f);
    EXPECT_GT(rear.GetCurrentSpeed(), 0.5f) << "moving again";
    // The front agent is still on the road, so the rear one was freed by the growing gap and not
    // by the front one leaving.
    EXPECT_FALSE(frontArrived);
}

TEST_F(RailNavigationAgentTest, AnAgentBehindIsNoObstacle) {
    Rail& road = MakeRail({{0, 0, 0}, {60, 0, 0}}, 20.0f, "Road");
    RailNavigationGrid& grid = MakeGrid({&road});
    TestAgent& leader = MakeAgent(grid, {0, 0, 0}, 3.0f, "Leader");
    leader.SetDestination({60, 0, 0}, false, [] {});
    // A head start of one second puts the leader at most 3 units ahead, so the follower sets off
    // close behind it.
    Run(1.0f);
    TestAgent& follower = MakeAgent(grid, {0, 0, 0}, 1.0f, "Follower");
    follower.SetDestination({60, 0, 0}, false, [] {});
    bool leaderJammed = false;
    RunUntil([&] {
        // Latches, so a jam lasting a single frame would still fail the expectation.
        leaderJammed = leaderJammed || leader.InJam();
        return leader.transform().position().x > 30.0f;
    });
    EXPECT_FALSE(leaderJammed);
}

TEST_F(RailNavigationAgentTest, AtAForkAnAgentTakesTheOutputNoAgentIsOn) {
    Rail& left = MakeRail({{0, 0, 0}, {10, 0, 8}, {20, 0, 0}}, 0, "Left");
    Rail& right = MakeRail({{0, 0, 0}, {10, 0, -8}, {20, 0, 0}}, 0, "Right");
    RailNavigationGrid& grid = MakeGrid({&left, &right});
    TestAgent& first = MakeAgent(grid, {0, 0, 0}, 2.0f, "First");
    first.SetDestination({20, 0, 0}, false, [] {});
    // Both outputs are free here, and the one listed first in the grid is taken.
    EXPECT_EQ(first.currentRail(), &left);
    // At speed 2 the first agent covers at most 6 units of a rail more than 20 long, so it is
    // still on it when the second one chooses.
    Run(3.0f);
    TestAgent& second = MakeAgent(grid, {0, 0, 0}, 2.0f, "Second");
    second.SetDestination({20, 0, 0}, false, [] {});
    EXPECT_EQ(second.currentRail(), &right);

    // Destroying the first frees its rail for the next choice.
    runtime.Destroy(first.gameObject());
    // The step comes before the check so that the destruction has taken effect.
    runtime.Step(1.0f / 60.0f);
    EXPECT_TRUE(grid.AgentsOnRail(left).empty());
    TestAgent& third = MakeAgent(grid, {0, 0, 0}, 2.0f, "Third");
    third.SetDestination({20, 0, 0}, false, [] {});
    // The second agent still occupies the right rail, so the freed left one is the only empty
    // output.
    EXPECT_EQ(third.currentRail(), &left);
}

TEST_F(RailNavigationAgentTest, UnreachableDestinationsAndEmptyNetworksEndTheTripAtOnce) {
    Rail& oneWay = MakeRail({{0, 0, 0}, {10, 0, 0}}, 0, "OneWay");
    RailNavigationGrid& grid = MakeGrid({&oneWay});
    TestAgent& agent = MakeAgent(grid, {10, 0, 0});
    int calls = 0;
    agent.SetDestination({0, 0, 0}, false, [&] { ++calls; });
    // The callback has already run when SetDestination returns, with no frame stepped.
    EXPECT_EQ(calls, 1) << "against the one-way rail";
    EXPECT_EQ(agent.currentRail(), nullptr);

    RailNavigationGrid& empty = MakeGrid({});
    TestAgent& lost = MakeAgent(empty, {0, 0, 0});
    lost.SetDestination({5, 0, 5}, false, [&] { ++calls; });
    EXPECT_EQ(calls, 2);
    Run(1.0f);
    // The extra second shows that a failed trip is not reported again later.
    EXPECT_EQ(calls, 2);
}

TEST_F(RailNavigationAgentTest, ANewTripOnArrivalStartsFromStandstillAtTheNodeReached) {
    Rail& out = MakeRail({{0, 0, 0}, {10, 0, 0}}, 10.0f / 3.0f, "Out");
    // This rail leads from the end of the first back to its start, so the two form a loop that can
    // be driven without end.
    Rail& back = MakeRail({{10, 0, 0}, {10, 0, 10}, {0, 0, 10}, {0, 0, 0}}, 0, "Back");
    RailNavigationGrid& grid = MakeGrid({&out, &back});
    TestAgent& agent = MakeAgent(grid, {0, 0, 0}, 3.0f);
    int trips = 0;
    // Captures itself by reference to pass itself on as the next callback, so it has to stay alive
    // as long as the agent can arrive.
    std::function<void()> next = [&] {
        ++trips;
        // Odd arrivals are at (10, 0, 0) and send the agent to the origin; even ones send it back
        // out.
        agent.SetDestination(trips % 2 ? Vector3(0, 0, 0) : Vector3(10, 0, 0), false, next);
    };
    agent.SetDestination({10, 0, 0}, false, next);
    ASSERT_TRUE(RunUntil([&] { return trips == 1; }));
    // The new trip was set inside the arrival callback, so its rail is already current when
    // RunUntil returns.
    EXPECT_EQ(agent.currentRail(), &back);
    EXPECT_EQ(agent.GetCurrentSpeed(), 0.0f) << "the first rail of a trip starts from standstill";
    ASSERT_TRUE(RunUntil([&] { return trips == 4; }, 120.0f));
    // After four arrivals a single listing remains across both rails, so no turn left an old one
    // behind.
    EXPECT_EQ(grid.AgentsOnRail(out).size() + grid.AgentsOnRail(back).size(), 1u);
}

} // namespace
