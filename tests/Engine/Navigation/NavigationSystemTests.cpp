// The navigation system: mesh queries, crowd growth, the search budget, settings, paused time,
// determinism.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "NavigationFixture.h"

using namespace Engine;
using namespace NavigationFixture;

namespace {

TEST(NavigationSystem, QueriesAnswerOnTheMeshAndFailPlainlyWithoutOne) {
    Runtime runtime;
    NavigationSystem& navigation = runtime.system<NavigationSystem>();
    NavMeshHit hit;
    NavMeshPath path;
    EXPECT_FALSE(navigation.SamplePosition({0, 0, 0}, 5.0f, hit));
    EXPECT_FALSE(navigation.CalculatePath({-5, 0, 0}, {5, 0, 0}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Invalid);
    // Raycast returns true when an edge blocks the way. False can mean a clear line, no mesh or,
    // as at the end of this test, a start off the mesh, so a caller can't take it alone as proof
    // of a clear way.
    EXPECT_FALSE(navigation.Raycast({-5, 0, 0}, {5, 0, 0}, hit));

    NavMeshSurface& map = MakeMap(runtime, 30.0f);
    AddObstacle(map, {0, 0, 0}, {2, 2, 10}); // a wall at x = 0, z from -5 to 5
    ASSERT_TRUE(map.BuildNavMesh().ok());

    ASSERT_TRUE(navigation.SamplePosition({5, 1.0f, 5}, 1.5f, hit));
    EXPECT_TRUE(hit.hit);
    EXPECT_NEAR(hit.distance, 1.0f, 0.15f);
    EXPECT_NEAR(hit.position.x, 5.0f, 0.01f);
    // The same point as above, 1 unit over the ground: a range of 1.5 reaches the mesh and 0.5
    // doesn't. A negative range finds nothing, even for a point on the mesh.
    EXPECT_FALSE(navigation.SamplePosition({5, 1.0f, 5}, 0.5f, hit)) << "a metre above, half a metre asked";
    EXPECT_FALSE(navigation.SamplePosition({5, 0, 5}, -1.0f, hit));

    ASSERT_TRUE(navigation.CalculatePath({-5, 0, 0}, {5, 0, 0}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
    // Start, end and at least one bend between them.
    ASSERT_GE(path.corners.size(), 3u) << "it bends round the wall";
    EXPECT_NEAR(path.corners.front().x, -5.0f, 0.01f);
    EXPECT_NEAR(path.corners.back().x, 5.0f, 0.01f);
    // The mesh keeps about 0.5 from the wall, so the path bends near (-1.5, 5.5) and (1.5, 5.5).
    // Each outer leg is sqrt(3.5² + 5.5²) = 6.5 and the piece between is 3, about 16 in all; the
    // bound of 15 leaves slack but excludes the straight 10.
    EXPECT_GT(path.length(), 2.0f * std::sqrt(3.5f * 3.5f + 5.5f * 5.5f) + 2.0f);
    for (const Vector3& corner : path.corners) EXPECT_GE(std::fabs(corner.z), 0.0f);

    EXPECT_TRUE(navigation.Raycast({-5, 0, 0}, {5, 0, 0}, hit)) << "the wall is in the way";
    EXPECT_TRUE(hit.hit);
    // The wall's face is at x = -1 and the mesh ends about 0.5 before it, which also gives the
    // distance of 3.5 from the start at -5.
    EXPECT_NEAR(hit.position.x, -1.5f, 0.3f) << "stopped an agent radius short of it";
    EXPECT_LT(hit.normal.x, -0.9f) << "the edge faces back";
    EXPECT_NEAR(hit.distance, 3.5f, 0.3f);
    EXPECT_FALSE(navigation.Raycast({-5, 0, 8}, {5, 0, 8}, hit)) << "past the wall's end";
    EXPECT_FALSE(hit.hit);
    EXPECT_NEAR(hit.position.x, 5.0f, 0.01f);
    EXPECT_FALSE(navigation.Raycast({-5, 9, 0}, {5, 0, 0}, hit)) << "from off the mesh";
}

TEST(NavigationSystem, APathToAnUnreachablePlaceIsPartialAndEndsNearestToIt) {
    Runtime runtime;
    NavMeshSurface& map = MakeMap(runtime, 20.0f);
    GameObject& island = runtime.CreateObject("island", &map.transform());
    // The island spans x = 17 to 23 and the ground ends at 10, so no walkable way crosses the gap
    // of 7.
    island.transform().SetPosition({20, -0.5f, 0});
    island.AddComponent<NavMeshSource>(NavMeshSourceShape::Box, NavMeshArea::Walkable, Vector3{6, 1, 6});
    ASSERT_TRUE(map.BuildNavMesh().ok());
    NavMeshPath path;
    // A partial path still returns true, so the status has to be checked to know whether the goal
    // is reached. The path ends at the ground's edge less the agent's margin: 10 - 0.5 = 9.5.
    ASSERT_TRUE(runtime.system<NavigationSystem>().CalculatePath({0, 0, 0}, {20, 0, 0}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Partial);
    EXPECT_NEAR(path.corners.back().x, 9.5f, 0.3f);
}

TEST(NavigationSystem, TheCrowdGrowsPastItsCapacityWithEveryAgentKeepingItsPlaceAndPath) {
    Runtime runtime;
    NavigationSystem& navigation = runtime.system<NavigationSystem>();
    NavigationSettings settings;
    // Far below the 20 agents to come, so the crowd has to grow while earlier agents are already
    // on their way.
    settings.initialCapacity = 4;
    ASSERT_EQ(navigation.Configure(settings), "");
    NavMeshSurface& map = MakeMap(runtime, 40.0f);
    ASSERT_TRUE(map.BuildNavMesh().ok());
    EXPECT_EQ(navigation.crowdCapacity(), 4);

    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 20; ++i) {
        // Each agent gets its own lane, 1.5 apart from z = -15 to 13.5, and keeps that z for its
        // destination.
        const float z = -15.0f + 1.5f * static_cast<float>(i);
        agents.push_back(&MakeAgent(runtime, {-15, 0, z}));
        agents.back()->SetDestination({15, 0, z});
        runtime.Step(kFrame); // joining while others walk
    }
    EXPECT_EQ(navigation.crowdAgentCount(), 20);
    EXPECT_GE(navigation.crowdCapacity(), 20);
    ASSERT_TRUE(StepUntil(runtime, [&] {
        return std::all_of(agents.begin(), agents.end(), [](NavMeshAgent* a) { return Arrived(*a); });
    }, 30.0f));
    // An agent that lost its path or place when the crowd grew would stop short of x = 15.
    for (NavMeshAgent* a : agents) EXPECT_NEAR(a->transform().position().x, 15.0f, 0.2f);
}

// More agents due a search than a frame's budget: the next frame goes on after the last one
// searched, wrapping around, so that none waits more than its turn.
TEST(NavigationSystem, SearchesBeyondTheFramesBudgetWaitTheirTurnInOrder) {
    Runtime runtime;
    NavigationSystem& navigation = runtime.system<NavigationSystem>();
    NavigationSettings settings;
    settings.pathSearchesPerFrame = 3;
    ASSERT_EQ(navigation.Configure(settings), "");
    ASSERT_TRUE(MakeMap(runtime, 40.0f).BuildNavMesh().ok());
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 8; ++i) agents.push_back(&MakeAgent(runtime, {-15, 0, -10.0f + 2.5f * static_cast<float>(i)}));
    // Lists the waiting agents by index in order of creation, so the checks show who was searched
    // and not just how many.
    auto pending = [&] {
        std::vector<int> waiting;
        for (int i = 0; i < 8; ++i)
            if (agents[static_cast<std::size_t>(i)]->pathPending()) waiting.push_back(i);
        return waiting;
    };
    // ASSERT_TRUE needs a function that returns void, and a failure leaves this lambda only, not
    // the test.
    auto sendAll = [&](float x) {
        for (NavMeshAgent* agent : agents) ASSERT_TRUE(agent->SetDestination({x, 0, agent->transform().position().z}));
    };

    sendAll(15.0f);
    runtime.Step(kFrame);
    // With a budget of 3 for 8 agents, the frames search 0 to 2, then 3 to 5, then 6 and 7.
    EXPECT_EQ(navigation.pathSearchesLastFrame(), 3);
    EXPECT_EQ(pending(), (std::vector<int>{3, 4, 5, 6, 7}));
    runtime.Step(kFrame);
    EXPECT_EQ(pending(), (std::vector<int>{6, 7}));
    runtime.Step(kFrame);
    EXPECT_EQ(navigation.pathSearchesLastFrame(), 2);
    EXPECT_TRUE(pending().empty());

    sendAll(-5.0f); // all due again: on from where the budget last ran out (6), then from the start
    runtime.Step(kFrame);
    // The frame takes 6, 7 and 0, which leaves 1 to 5; the next one takes 1 to 3. Starting from 0
    // each time would let the first agents hold back the last ones.
    EXPECT_EQ(pending(), (std::vector<int>{1, 2, 3, 4, 5}));
    runtime.Step(kFrame);
    EXPECT_EQ(pending(), (std::vector<int>{4, 5}));
}

TEST(NavigationSystem, SettingsOutOfRangeAreRefusedAndChangeNothing) {
    Runtime runtime;
    NavigationSystem& navigation = runtime.system<NavigationSystem>();
    NavigationSettings bad;
    bad.collisionQueryRange = 0.0f;
    // Configure returns an empty string when it accepts the settings and otherwise a message that
    // names the field.
    EXPECT_NE(navigation.Configure(bad).find("collisionQueryRange"), std::string::npos);
    EXPECT_EQ(navigation.settings().collisionQueryRange, NavigationSettings{}.collisionQueryRange);
    // Back to the defaults, so that the NaN below is the one bad value and not hidden by the
    // first.
    bad = {};
    bad.destinationExtents.y = std::nanf("");
    EXPECT_NE(navigation.Configure(bad), "");
}

TEST(NavigationSystem, NothingMovesWhileGameTimeIsPaused) {
    Runtime runtime;
    ASSERT_TRUE(MakeMap(runtime, 20.0f).BuildNavMesh().ok());
    NavMeshAgent& agent = MakeAgent(runtime, {-5, 0, 0});
    agent.SetDestination({5, 0, 0});
    for (int i = 0; i < 20; ++i) runtime.Step(kFrame);
    const Vector3 at = agent.transform().position();
    // Step is still called with a full frame below; the scale alone has to hold the agent in
    // place.
    runtime.time().timeScale = 0.0f;
    for (int i = 0; i < 20; ++i) runtime.Step(kFrame);
    EXPECT_EQ(agent.transform().position(), at);
    runtime.time().timeScale = 1.0f;
    runtime.Step(kFrame);
    // Moving 0.01 in one frame of 1/60 s means at least 0.6 units per second, so the walk goes on
    // at once after the pause.
    EXPECT_GT(Vector3::Distance(agent.transform().position(), at), 0.01f);
}

// Two armies run into each other; the same setup gives the same positions, bit for bit.
TEST(NavigationSystem, ACrowdRunsTheSameWayEveryTime) {
    auto run = [] {
        Runtime runtime;
        NavMeshSurface& map = MakeMap(runtime, 40.0f);
        AddObstacle(map, {0, 0, 3}, {3, 2, 3});
        // EXPECT and not ASSERT, since the lambda returns a value.
        EXPECT_TRUE(map.BuildNavMesh().ok());
        std::vector<NavMeshAgent*> agents;
        for (int i = 0; i < 40; ++i) {
            // Even agents start on the left and odd ones on the right. i / 2 drops the remainder,
            // so each pair faces each other at the same z, from -10 to 9.
            const float side = i % 2 ? 1.0f : -1.0f;
            agents.push_back(&MakeAgent(runtime, {side * 12.0f, 0, -10.0f + static_cast<float>(i / 2)}));
        }
        for (int frame = 0; frame < 300; ++frame) {
            // i * 7 + 1 turns an even index odd and an odd one even, and the wrap at 40 keeps
            // that, so each agent chases one of the other army: 0 goes for 1, 1 for 8, 2 for 15.
            // The targets move, so the destinations are set anew each frame.
            for (std::size_t i = 0; i < agents.size(); ++i)
                agents[i]->SetDestination(agents[(i * 7 + 1) % agents.size()]->transform().position());
            runtime.Step(kFrame);
        }
        std::vector<float> state;
        for (NavMeshAgent* a : agents) {
            const Vector3 p = a->transform().position();
            state.insert(state.end(), {p.x, p.y, p.z});
        }
        return state;
    };
    const std::vector<float> first = run();
    const std::vector<float> second = run();
    // Has to hold before memcmp, which reads the first run's length from both buffers.
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
}

} // namespace
