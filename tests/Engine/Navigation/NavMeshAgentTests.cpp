// Navigation agents: reaching destinations, stopping distance, stopping, enabling, settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Engine/Debug/Log.h"
#include "NavigationFixture.h"

using namespace Engine;
using namespace NavigationFixture;

namespace {

// A 40 × 40 map with a wall across the middle (x = 0, z from -8 to 8).
struct WalledMap {
    Runtime runtime;
    // Points at the surface inside the runtime and does not own it, so it is good only as long as
    // this struct lives.
    NavMeshSurface* map = nullptr;

    WalledMap() {
        map = &MakeMap(runtime, 40.0f);
        AddObstacle(*map, {0, 0, 0}, {1, 2, 16});
        // An EXPECT, because the fatal ASSERT macros return from the function and cannot be used
        // in a constructor.
        EXPECT_TRUE(map->BuildNavMesh().ok());
    }
    NavigationSystem& navigation() { return runtime.system<NavigationSystem>(); }
};

TEST(NavMeshAgent, WalksAroundAnObstacleToItsDestinationAndTheTransformFollows) {
    WalledMap world;
    NavMeshAgent& agent = MakeAgent(world.runtime, {-10, 0, 0});
    ASSERT_TRUE(agent.isOnNavMesh());
    ASSERT_TRUE(agent.SetDestination({10, 0, 0}));
    // Setting a destination does not find the path at once. The search is still waiting until the
    // runtime steps.
    EXPECT_TRUE(agent.pathPending());

    float widest = 0.0f;
    bool ran = false;
    bool entered = false;
    // The last callback looks at the agent while it walks, since the checks on the route need more
    // than its final position.
    ASSERT_TRUE(StepUntil(world.runtime, [&] { return Arrived(agent); }, 30.0f, [&] {
        const Vector3 p = agent.transform().position();
        widest = std::max(widest, std::fabs(p.z));
        ran = ran || agent.velocity().magnitude() > 0.2f;
        // These bounds are the wall's own footprint, half of its 1 by 16 base to each side of the
        // centre.
        entered = entered || (std::fabs(p.x) < 0.5f && std::fabs(p.z) < 8.0f);
    }));
    EXPECT_TRUE(ran);
    EXPECT_FALSE(entered);
    EXPECT_GT(widest, 8.0f) << "it went round the end of the wall";
    EXPECT_LT(FlatDistance(agent.transform().position(), {10, 0, 0}), 0.15f);
    // Height is checked by itself, with a little room for how closely the mesh follows the ground.
    EXPECT_NEAR(agent.transform().position().y, 0.0f, 0.15f);
    EXPECT_TRUE(agent.hasPath());
    EXPECT_FALSE(agent.isPathPartial());
    EXPECT_GT(agent.transform().forward().x, 0.5f) << "it faces the way it walked last";
}

TEST(NavMeshAgent, TurnsTowardItsVelocityAtItsAngularSpeedUnlessToldNotTo) {
    for (bool update : {true, false}) {
        SCOPED_TRACE(update);
        WalledMap world;
        NavMeshAgent& agent = MakeAgent(world.runtime, {-10, 0, 12});
        // The destination lies directly behind the agent, so it has half a turn to make, which
        // takes two seconds at 90 degrees per second.
        agent.transform().SetRotation(Quaternion::Euler(0, -90, 0)); // facing -x
        agent.SetUpdateRotation(update);
        agent.SetAngularSpeed(90.0f);
        agent.SetDestination({10, 0, 12}); // toward +x
        for (int i = 0; i < 60; ++i) world.runtime.Step(kFrame);
        const float turned = Quaternion::Angle(agent.transform().rotation(), Quaternion::Euler(0, -90, 0));
        if (update) {
            EXPECT_NEAR(turned, 90.0f, 3.0f) << "90 degrees in a second, less the first frames at a standstill";
            // The second sixty frames complete the half turn, so the agent now faces +x.
            for (int i = 0; i < 60; ++i) world.runtime.Step(kFrame);
            EXPECT_GT(agent.transform().forward().x, 0.999f);
            EXPECT_NEAR(agent.transform().forward().y, 0.0f, 1e-4f) << "it turns about the vertical only";
        } else {
            // The agent walks toward +x but goes on facing -x.
            EXPECT_NEAR(turned, 0.0f, 1e-3f);
        }
    }
}

TEST(NavMeshAgent, StopsWhereTheRemainingPathEqualsTheStoppingDistance) {
    for (float stopping : {0.0f, 1.5f, 4.0f}) {
        SCOPED_TRACE(stopping);
        WalledMap world;
        NavMeshAgent& agent = MakeAgent(world.runtime, {-15, 0, 12});
        agent.SetStoppingDistance(stopping);
        // The lane at z = 12 passes clear of the wall, which ends at z = 8. The path is a straight
        // line of 10, so the flat distance to the target equals the path that remains.
        agent.SetDestination({-5, 0, 12});
        ASSERT_TRUE(StepUntil(world.runtime, [&] { return Arrived(agent); }, 20.0f));
        for (int i = 0; i < 60; ++i) world.runtime.Step(kFrame); // and it stays there
        const float distance = FlatDistance(agent.transform().position(), {-5, 0, 12});
        EXPECT_NEAR(distance, stopping, 0.15f);
        // The agent's own figure has to agree with the distance measured from outside, including
        // after it has come to rest.
        EXPECT_NEAR(agent.remainingDistance(), distance, 0.05f);
        EXPECT_LT(agent.velocity().magnitude(), 0.01f);
    }
}

TEST(NavMeshAgent, TheStoppingDistanceIsMeasuredAlongThePathNotInAStraightLine) {
    // Behind the wall the target is 3 away in a straight line but far along the path.
    WalledMap world;
    NavMeshAgent& agent = MakeAgent(world.runtime, {-1.5f, 0, 0});
    // At 4 this is more than the straight distance to the target, so an agent that measured
    // straight would count as arrived without moving.
    agent.SetStoppingDistance(4.0f);
    agent.SetDestination({1.5f, 0, 0});
    ASSERT_TRUE(StepUntil(world.runtime, [&] { return Arrived(agent); }, 30.0f));
    // The wall's far face is at x = 0.5, so this x can only be reached by going round an end.
    EXPECT_GT(agent.transform().position().x, 0.9f) << "it walked round to the far side";
    EXPECT_NEAR(FlatDistance(agent.transform().position(), {1.5f, 0, 0}), 4.0f, 0.2f) << "the last leg is straight";
}

TEST(NavMeshAgent, AStoppedAgentHoldsStillUnpushedKeepsItsDestinationAndResumes) {
    WalledMap world;
    NavMeshAgent& agent = MakeAgent(world.runtime, {-15, 0, 12});
    agent.SetDestination({5, 0, 12});
    for (int i = 0; i < 60; ++i) world.runtime.Step(kFrame);
    // The agent has to be moving by now, or stopping it would show nothing.
    ASSERT_GT(agent.velocity().magnitude(), 1.0f);

    agent.SetStopped(true);
    EXPECT_EQ(agent.velocity(), Vector3::zero()) << "at once";
    const Vector3 held = agent.transform().position();
    // Another agent walks right through the spot.
    NavMeshAgent& other = MakeAgent(world.runtime, held + Vector3{-4, 0, 0}, "other");
    other.SetDestination(held + Vector3{4, 0, 0});
    for (int i = 0; i < 240; ++i) {
        world.runtime.Step(kFrame);
        // Checked in every frame, so a push that is undone later is caught as well. The ASSERT
        // ends the test at the first frame that breaks the rule.
        ASSERT_LT(FlatDistance(agent.transform().position(), held), 1e-3f) << "frame " << i;
        ASSERT_EQ(agent.velocity(), Vector3::zero());
    }
    EXPECT_TRUE(agent.isStopped());
    // Stopping keeps the destination, which is why the agent can walk on below without a new
    // SetDestination.
    EXPECT_EQ(agent.destination(), Vector3(5, 0, 12));
    EXPECT_TRUE(Arrived(other)) << "the other went round it";

    agent.SetStopped(false);
    ASSERT_TRUE(StepUntil(world.runtime, [&] { return Arrived(agent); }, 20.0f));
    EXPECT_LT(FlatDistance(agent.transform().position(), {5, 0, 12}), 0.15f);
}

TEST(NavMeshAgent, ADisabledAgentLeavesTheCrowdAndBlocksNobody) {
    // The walker's closest approach to where the bystander stands, with it enabled and not.
    auto closest = [](bool bystanderEnabled) {
        WalledMap world;
        NavMeshAgent& bystander = MakeAgent(world.runtime, {-10, 0, 12}, "bystander");
        // Stopped, so that it stands its ground when enabled. The two runs then differ only in
        // whether it belongs to the crowd.
        bystander.SetStopped(true);
        bystander.SetEnabled(bystanderEnabled);
        // The walker is not made yet, so the bystander alone decides this count.
        EXPECT_EQ(world.navigation().crowdAgentCount(), bystanderEnabled ? 1 : 0);
        EXPECT_EQ(bystander.isOnNavMesh(), bystanderEnabled);
        NavMeshAgent& walker = MakeAgent(world.runtime, {-16, 0, 12}, "walker");
        walker.SetDestination({-4, 0, 12});
        // Starts above any distance possible on a map of 40 by 40, so the first frame replaces it.
        float nearest = 100.0f;
        // An EXPECT, because this lambda returns a value and the fatal ASSERT macros can only
        // leave a function that returns nothing.
        EXPECT_TRUE(StepUntil(world.runtime, [&] { return Arrived(walker); }, 20.0f, [&] {
            nearest = std::min(nearest, FlatDistance(walker.transform().position(), {-10, 0, 12}));
        }));
        EXPECT_LT(FlatDistance(bystander.transform().position(), {-10, 0, 12}), 1e-3f) << "nobody moved it";
        return nearest;
    };
    // Two default radii of 0.5 keep the centres about 1 apart, and 0.8 leaves some room for how
    // closely they pass.
    EXPECT_GT(closest(true), 0.8f) << "an enabled agent is walked around";
    EXPECT_LT(closest(false), 0.1f) << "a disabled one is walked through";
}

TEST(NavMeshAgent, ReEnabledItJoinsWhereItsTransformIsAndGoesOnToItsDestination) {
    WalledMap world;
    NavMeshAgent& agent = MakeAgent(world.runtime, {-15, 0, 12});
    agent.SetDestination({5, 0, 12});
    for (int i = 0; i < 30; ++i) world.runtime.Step(kFrame);
    // Switching off the object takes the agent out as well, without a call to SetEnabled.
    agent.gameObject().SetActive(false);
    EXPECT_EQ(world.navigation().agentCount(), 0);
    EXPECT_EQ(agent.velocity(), Vector3::zero());
    EXPECT_FALSE(agent.SetDestination({0, 0, 15})) << "a disabled agent takes no destination";
    // Moved to the other side of the map while it is off, so going on from the old place would
    // show at once.
    agent.transform().SetPosition({-15, 0, -12});
    agent.gameObject().SetActive(true);
    ASSERT_TRUE(agent.isOnNavMesh());
    ASSERT_TRUE(StepUntil(world.runtime, [&] { return Arrived(agent); }, 30.0f));
    // The destination set before switching off still holds, and the refused one has not replaced
    // it.
    EXPECT_LT(FlatDistance(agent.transform().position(), {5, 0, 12}), 0.15f);
}

TEST(NavMeshAgent, AnAgentMadeBeforeAnyMeshJoinsWhenOneIsBuilt) {
    Runtime runtime;
    NavMeshSurface& map = MakeMap(runtime, 30.0f);
    NavMeshAgent& agent = MakeAgent(runtime, {-10, 0.5f, 0});
    EXPECT_FALSE(agent.isOnNavMesh());
    // Without a mesh the destination is accepted and kept for later. The distance to it reads as
    // infinite, because there is no path to measure.
    EXPECT_TRUE(agent.SetDestination({10, 0, 0}));
    EXPECT_EQ(agent.remainingDistance(), std::numeric_limits<float>::infinity());
    for (int i = 0; i < 10; ++i) runtime.Step(kFrame);
    // An exact comparison: the starting height of 0.5 is kept too, as there is no mesh to snap to.
    EXPECT_EQ(agent.transform().position(), Vector3(-10, 0.5f, 0)) << "nothing moves it off the mesh";

    ASSERT_TRUE(map.BuildNavMesh().ok());
    // The agent joins during the build itself, with no step in between.
    EXPECT_TRUE(agent.isOnNavMesh());
    ASSERT_TRUE(StepUntil(runtime, [&] { return Arrived(agent); }, 20.0f));
    EXPECT_LT(FlatDistance(agent.transform().position(), {10, 0, 0}), 0.15f);
    EXPECT_NEAR(agent.transform().position().y, 0.0f, 0.15f) << "snapped onto the mesh";
}

TEST(NavMeshAgent, RebuildingTheMeshUnderWalkingAgentsKeepsThemGoing) {
    WalledMap world;
    std::vector<NavMeshAgent*> agents;
    // Six lanes at z = -10, -6, -2, 2, 6 and 10. The four inner ones run into the wall and the
    // outer two pass its ends.
    for (int i = 0; i < 6; ++i) {
        agents.push_back(&MakeAgent(world.runtime, {-15, 0, -10.0f + 4.0f * static_cast<float>(i)}));
        agents.back()->SetDestination({15, 0, -10.0f + 4.0f * static_cast<float>(i)});
    }
    // The agents must be walking and spread out before the mesh changes, and their positions are
    // kept for comparison.
    for (int i = 0; i < 90; ++i) world.runtime.Step(kFrame);
    std::vector<Vector3> before;
    for (NavMeshAgent* a : agents) before.push_back(a->transform().position());

    // A second wall appears in their way.
    AddObstacle(*world.map, {8, 0, 0}, {1, 2, 30});
    // Obstacles count only from the next build on, so this call is what closes the lanes.
    ASSERT_TRUE(world.map->BuildNavMesh().ok());
    world.runtime.Step(kFrame);
    for (std::size_t i = 0; i < agents.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(agents[i]->isOnNavMesh());
        // An agent at the default speed of 3.5 covers about 0.06 in a frame, so 0.2 allows for
        // walking but not for being placed somewhere else.
        EXPECT_LT(FlatDistance(agents[i]->transform().position(), before[i]), 0.2f) << "no jump";
        EXPECT_GT(agents[i]->velocity().magnitude(), 1.0f) << "the velocity is kept";
    }
    ASSERT_TRUE(StepUntil(world.runtime, [&] {
        return std::all_of(agents.begin(), agents.end(), [](NavMeshAgent* a) { return Arrived(*a); });
    }, 60.0f));
    for (std::size_t i = 0; i < agents.size(); ++i)
        EXPECT_LT(FlatDistance(agents[i]->transform().position(), {15, 0, -10.0f + 4.0f * static_cast<float>(i)}), 0.3f);
}

TEST(NavMeshAgent, TwoHundredAgentsCrossingEachOtherAllArrive) {
    Runtime runtime;
    NavMeshSurface& map = MakeMap(runtime, 60.0f);
    ASSERT_TRUE(map.BuildNavMesh().ok());
    // Two blocks of 10 × 10 swap sides through each other; the leading column of each block
    // goes to the far column of the other, so no one has to pass through those who arrived.
    struct Walker {
        // The runtime owns the agent, so the list must not be used after the runtime is gone.
        NavMeshAgent* agent;
        Vector3 goal;
    };
    std::vector<Walker> walkers;
    for (int side : {-1, 1})
        for (int row = 0; row < 10; ++row)
            for (int column = 0; column < 10; ++column) {
                const float z = -6.0f + 1.3f * static_cast<float>(row);
                const Vector3 start{static_cast<float>(side) * (14.0f + 1.3f * static_cast<float>(column)), 0, z};
                // The side is mirrored and the column reversed: column 0 starts 14 from the middle
                // and goes to 25.7 on the other side, while column 9 does the opposite. The row
                // stays the same, so the two blocks meet head-on.
                const Vector3 goal{static_cast<float>(-side) * (14.0f + 1.3f * static_cast<float>(9 - column)), 0, z};
                walkers.push_back({&MakeAgent(runtime, start), goal});
                walkers.back().agent->SetDestination(walkers.back().goal);
            }
    // All of them must have found a place in the crowd, or the crossing would be tested with fewer
    // agents.
    ASSERT_EQ(runtime.system<NavigationSystem>().crowdAgentCount(), 200);
    const bool allArrived = StepUntil(runtime, [&] {
        return std::all_of(walkers.begin(), walkers.end(), [](const Walker& w) {
            // Measured against the agent's own goal and not with Arrived, so an agent that settles
            // short of its place still counts as late.
            return FlatDistance(w.agent->transform().position(), w.goal) < 0.5f;
        });
    }, 90.0f);
    int late = 0;
    // The comparison adds 0 or 1, which counts the late ones for the message.
    for (const Walker& w : walkers) late += FlatDistance(w.agent->transform().position(), w.goal) >= 0.5f;
    EXPECT_TRUE(allArrived) << late << " of 200 did not arrive";
}

// The same swap with the blocks' spacing and place varied: late agents reach their places among
// agents that stand there already, which make way, rather than circling the gaps between them.
TEST(NavMeshAgent, SwappingBlocksOfAnySpacingAllReachTheirPlacesAmongThoseStanding) {
    for (const float spacing : {1.25f, 1.27f, 1.30f, 1.32f, 1.34f})
        for (const float shift : {0.0f, 0.37f}) {
            // Each combination of spacing and shift gets its own runtime, so no agents are left
            // over from the one before.
            Runtime runtime;
            ASSERT_TRUE(MakeMap(runtime, 60.0f).BuildNavMesh().ok());
            std::vector<std::pair<NavMeshAgent*, Vector3>> walkers;
            for (int side : {-1, 1})
                for (int row = 0; row < 10; ++row)
                    for (int column = 0; column < 10; ++column) {
                        const float z = -6.0f + shift + spacing * static_cast<float>(row);
                        const float x = 14.0f + spacing * static_cast<float>(column);
                        // The goal uses the same spacing in reverse column order. At 1.34 the
                        // farthest place is 14 + 12.06 = 26.06 from the middle, still on the map
                        // of 60.
                        const float goalX = 14.0f + spacing * static_cast<float>(9 - column);
                        walkers.push_back({&MakeAgent(runtime, {static_cast<float>(side) * x, 0, z}),
                                           {static_cast<float>(-side) * goalX, 0, z}});
                        walkers.back().first->SetDestination(walkers.back().second);
                    }
            // Counts again from the current positions at every call, so it serves both to end the
            // stepping and for the final check.
            auto late = [&] {
                return std::count_if(walkers.begin(), walkers.end(), [](const auto& w) {
                    return FlatDistance(w.first->transform().position(), w.second) >= 0.5f;
                });
            };
            // The result is not needed here: the count below shows whether all arrived and, if
            // not, how many are missing.
            StepUntil(runtime, [&] { return late() == 0; }, 60.0f);
            EXPECT_EQ(late(), 0) << "spacing " << spacing << ", shift " << shift;
        }
}

TEST(NavMeshAgent, ChasingASlowlyMovingTargetSearchesRarelyAndStillCatchesUp) {
    WalledMap world;
    NavMeshAgent& chaser = MakeAgent(world.runtime, {-15, 0, 12});
    chaser.SetStoppingDistance(2.5f);
    Vector3 target{-5, 0, 12};
    int searches = 0;
    const int frames = 600;
    for (int i = 0; i < frames; ++i) {
        // Over 600 frames, or ten seconds, the target drifts 5 units, from z = 12 to z = 7.
        target.z -= 0.5f * kFrame; // half a unit per second
        // Called in every frame with a slightly different point, so a new search for each call
        // would give 600.
        chaser.SetDestination(target);
        world.runtime.Step(kFrame);
        // The figure covers a single frame, so it has to be added up after each step.
        searches += world.navigation().pathSearchesLastFrame();
    }
    EXPECT_LE(searches, 30) << "of " << frames << " frames";
    // The chaser settles at its stopping distance of 2.5 from where the target is now, not from
    // where the path was last searched to.
    EXPECT_NEAR(FlatDistance(chaser.transform().position(), target), 2.5f, 0.3f);

    // A target that jumps is searched for at once.
    chaser.SetDestination({-15, 0, -12});
    world.runtime.Step(kFrame);
    EXPECT_EQ(world.navigation().pathSearchesLastFrame(), 1);
}

TEST(NavMeshAgent, WarpAndMovingTheTransformPlaceTheAgentOnTheMesh) {
    WalledMap world;
    NavMeshAgent& agent = MakeAgent(world.runtime, {-15, 0, 12});
    agent.SetDestination({-5, 0, 12});
    for (int i = 0; i < 30; ++i) world.runtime.Step(kFrame);

    // The height of 0.4 is near enough to the mesh for the agent to be placed on it, so it ends at
    // about 0.
    ASSERT_TRUE(agent.Warp({10, 0.4f, -10}));
    EXPECT_LT(Vector3::Distance(agent.transform().position(), {10, 0, -10}), 0.15f);
    EXPECT_EQ(agent.velocity(), Vector3::zero());
    // A warp clears the velocity but leaves the destination alone.
    EXPECT_EQ(agent.destination(), Vector3(-5, 0, 12));

    const Vector3 before = agent.transform().position();
    EXPECT_FALSE(agent.Warp({-10, 5, 0})) << "too far above the mesh";
    EXPECT_FALSE(agent.Warp({100, 0, 100}));
    // Both refused warps leave the agent exactly where it was.
    EXPECT_EQ(agent.transform().position(), before);

    agent.transform().SetPosition({10, 0, 10}); // as a game script would
    // The agent notices that its transform was moved from outside only when the runtime steps.
    world.runtime.Step(kFrame);
    EXPECT_LT(FlatDistance(agent.transform().position(), {10, 0, 10}), 0.2f) << "taken as a warp";
    // The destination has outlasted both moves, so the agent sets out for it again from its new
    // place.
    ASSERT_TRUE(StepUntil(world.runtime, [&] { return Arrived(agent); }, 30.0f));
    EXPECT_LT(FlatDistance(agent.transform().position(), {-5, 0, 12}), 0.15f);
}

TEST(NavMeshAgent, ADestinationOffTheMeshIsRefusedAndTheOldOneKept) {
    WalledMap world;
    NavMeshAgent& agent = MakeAgent(world.runtime, {-15, 0, 12});
    ASSERT_TRUE(agent.SetDestination({-5, 0, 12}));
    EXPECT_FALSE(agent.SetDestination({200, 0, 0}));
    EXPECT_FALSE(agent.SetDestination({std::nanf(""), 0, 0}));
    // Neither the point outside the map nor the NaN has replaced the earlier destination.
    EXPECT_EQ(agent.destination(), Vector3(-5, 0, 12));
    EXPECT_TRUE(agent.SetDestination({0, 0, 0})) << "inside the wall: the nearest point on the mesh";
    ASSERT_TRUE(StepUntil(world.runtime, [&] { return Arrived(agent); }, 30.0f));
    // The wall's face is 0.5 from its middle and the agent's radius adds another 0.5. Either side
    // is equally near, so only the size of x is checked.
    EXPECT_NEAR(std::fabs(agent.transform().position().x), 1.0f, 0.35f) << "beside the wall";

    agent.ResetPath();
    EXPECT_FALSE(agent.hasDestination());
    EXPECT_FALSE(agent.hasPath());
    // With no destination the distance is zero, unlike the infinite distance of an agent that has
    // one but no mesh.
    EXPECT_EQ(agent.remainingDistance(), 0.0f);
}

TEST(NavMeshAgent, ADestinationThatCannotBeReachedGivesAPartialPathToTheNearestPoint) {
    Runtime runtime;
    NavMeshSurface& map = MakeMap(runtime, 30.0f);
    // An island apart from the ground.
    GameObject& island = runtime.CreateObject("island", &map.transform());
    // The box is 1 high and centred at -0.5, so its top is level with the ground at 0. It spans x
    // from 25 to 35 while the ground ends at 15, which leaves a gap of 10.
    island.transform().SetPosition({30, -0.5f, 0});
    island.AddComponent<NavMeshSource>(NavMeshSourceShape::Box, NavMeshArea::Walkable, Vector3{10, 1, 10});
    ASSERT_TRUE(map.BuildNavMesh().ok());
    NavMeshAgent& agent = MakeAgent(runtime, {0, 0, 0});
    // Accepted, because the point itself lies on the mesh. That no path leads there comes out only
    // in the search.
    ASSERT_TRUE(agent.SetDestination({30, 0, 0}));
    ASSERT_TRUE(StepUntil(runtime, [&] { return Arrived(agent); }, 30.0f));
    EXPECT_TRUE(agent.isPathPartial());
    // The ground ends at 15 and the agent's centre keeps its radius of 0.5 away from the edge.
    EXPECT_NEAR(agent.transform().position().x, 14.5f, 0.3f) << "at the ground's edge nearest the island";
}

TEST(NavMeshAgent, SettingsReachTheCrowdAndBadValuesAreRefused) {
    WalledMap world;
    NavMeshAgent& agent = MakeAgent(world.runtime, {-18, 0, 12});
    agent.SetDestination({18, 0, 12});
    // Two seconds are ample to reach full speed at the default acceleration of 8, and the lane of
    // 36 is long enough that the agent is not yet slowing down.
    for (int i = 0; i < 120; ++i) world.runtime.Step(kFrame);
    EXPECT_NEAR(agent.velocity().magnitude(), 3.5f, 0.1f) << "the default speed";
    agent.SetSpeed(6.0f);
    // The new speed applies to an agent already on its way, without setting the destination again.
    for (int i = 0; i < 60; ++i) world.runtime.Step(kFrame);
    EXPECT_NEAR(agent.velocity().magnitude(), 6.0f, 0.1f);

    // Made only now, so that it holds just the lines of the three refused calls.
    LogCapture log;
    agent.SetSpeed(-1.0f);
    agent.SetRadius(0.0f);
    agent.SetAcceleration(std::nanf(""));
    EXPECT_EQ(log.lines().size(), 3u);
    EXPECT_TRUE(log.Contains("speed must be >= 0"));
    // Each refused value leaves the setting as it was: the speed set above, and the defaults for
    // the other two.
    EXPECT_EQ(agent.speed(), 6.0f);
    EXPECT_EQ(agent.radius(), 0.5f);
    EXPECT_EQ(agent.acceleration(), 8.0f);
}

TEST(NavMeshAgent, TheRadiusSetsHowCloseOthersGet) {
    // A walker without avoidance runs head-on into a stopped agent; collisions hold it off.
    for (float radius : {0.5f, 1.5f}) {
        SCOPED_TRACE(radius);
        WalledMap world;
        NavMeshAgent& post = MakeAgent(world.runtime, {-10, 0, 12}, "post");
        post.SetRadius(radius);
        post.SetStopped(true);
        NavMeshAgent& walker = MakeAgent(world.runtime, {-14, 0, 12}, "walker");
        // Without avoidance the walker does not steer round the post, so only the collision
        // between the two keeps them apart.
        walker.SetObstacleAvoidance(ObstacleAvoidance::None);
        walker.SetDestination({-4, 0, 12});
        // The condition is never true, so this simply runs the full three seconds, enough for the
        // walker to reach the post and press against it.
        StepUntil(world.runtime, [] { return false; }, 3.0f);
        EXPECT_NEAR(FlatDistance(post.transform().position(), walker.transform().position()), radius + 0.5f, 0.1f) << "held off by both radii, less what it pushes in each frame";
    }
}

} // namespace
