// Navigation-mesh surfaces: what the build collects, how sources are placed, failures, ownership.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "Engine/Debug/Log.h"
#include "Engine/Navigation/NavMeshData.h"
#include "NavigationFixture.h"

using namespace Engine;
using namespace NavigationFixture;

namespace {

// The expected limits follow from MakeMap and AddObstacle: the ground spans -10 to 10 with its top
// at y = 0, and the box covers -2 to 2 in x and z, from y = 0 to 2. The mesh has to stop about
// half a unit from both edges, so 2.25 and 9.8 fail even with Walkable's default reach of 0.2,
// while 3.0 passes.
TEST(NavMeshSurface, GroundIsWalkableAndAnObstacleCarvesAHoleKeptAnAgentRadiusAway) {
    Runtime runtime;
    NavMeshSurface& map = MakeMap(runtime, 20.0f);
    AddObstacle(map, {0, 0, 0}, {4, 2, 4});
    NavMeshBuildResult result = map.BuildNavMesh();
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_GT(result.data->stats().polygons, 0);
    EXPECT_EQ(runtime.system<NavigationSystem>().navMesh(), map.navMeshData());

    NavMeshHit hit;
    ASSERT_TRUE(runtime.system<NavigationSystem>().SamplePosition({6, 0.3f, 6}, 1.0f, hit));
    EXPECT_NEAR(hit.position.y, 0.0f, 0.11f) << "on the ground's top face, to a cell height";
    // The nearest mesh is more than 2 units away, so with a reach of 1 a hit here could only come
    // from inside the box.
    EXPECT_FALSE(Walkable(runtime, {0, 0, 0}, 1.0f)) << "inside the obstacle";
    EXPECT_FALSE(Walkable(runtime, {0, 2, 0}, 0.5f)) << "on top of the obstacle";
    EXPECT_FALSE(Walkable(runtime, {2.25f, 0, 0})) << "within an agent radius of it";
    EXPECT_TRUE(Walkable(runtime, {3.0f, 0, 0}));
    EXPECT_FALSE(Walkable(runtime, {9.8f, 0, 0})) << "within an agent radius of the ground's edge";
    EXPECT_FALSE(Walkable(runtime, {0, -1, 0})) << "the ground's bottom face";
}

// How a source's transform and flags decide what is walkable: each case builds a fresh map
// and probes one point.
TEST(NavMeshSurface, SourcesFollowTheirTransformAndOnlyEnabledActiveOnesCount) {
    struct Case {
        const char* name;
        // Runs after MakeMap and before the build, so whatever it adds or changes is part of what
        // BuildNavMesh sees.
        std::function<void(Runtime&, NavMeshSurface&)> setup;
        Vector3 probe;
        bool walkable;
    };
    // A 4 by 4 box turned by 45 degrees reaches 2 * sqrt(2) = 2.83 along the axis, so (2.6, 0)
    // lies inside it, though an unturned box would end at 2. The point (2, 2) is 2.83 from the
    // centre and the turned face only 2, which leaves 0.83 of clearance, more than the margin kept
    // for the agent.
    const Case cases[] = {
        {"a box turned 45 degrees carves its corner along the axis",
         [](Runtime&, NavMeshSurface& map) { AddObstacle(map, {0, 0, 0}, {4, 2, 4}, 45.0f); }, {2.6f, 0, 0}, false},
        {"a turned box leaves the corner of its unturned footprint",
         [](Runtime&, NavMeshSurface& map) { AddObstacle(map, {0, 0, 0}, {4, 2, 4}, 45.0f); }, {2.0f, 0, 2.0f}, true},
        {"a tilted box (voxelised by its faces, not as a prism) carves as well",
         [](Runtime&, NavMeshSurface& map) { AddObstacle(map, {0, 0, 0}, {4, 2, 4}).transform().SetRotation(Quaternion::Euler(0, 0, 20)); },
         {0, 0, 0}, false},
        {"an obstacle under a scaled parent is scaled",
         [](Runtime& runtime, NavMeshSurface& map) {
             // The parent's scale of 3 makes the box 6 wide, so its side stands at x = 3 and the
             // probe at 2.5 is inside. Unscaled, the side would be at 1 and the probe would be
             // walkable.
             GameObject& parent = runtime.CreateObject("parent", &map.transform());
             parent.transform().SetLocalScale({3, 1, 3});
             GameObject& box = runtime.CreateObject("box", &parent.transform());
             box.transform().SetLocalPosition({0, 1, 0});
             box.AddComponent<NavMeshSource>(NavMeshSourceShape::Box, NavMeshArea::Obstacle, Vector3{2, 2, 2});
         },
         {2.5f, 0, 0}, false},
        {"a disabled obstacle carves nothing",
         [](Runtime&, NavMeshSurface& map) {
             // Switches off the source component alone and leaves its object active. The next case
             // does the reverse, so the build has to respect both flags.
             AddObstacle(map, {0, 0, 0}, {4, 2, 4}).GetComponent<NavMeshSource>()->SetEnabled(false);
         },
         {0, 0, 0}, true},
        {"an obstacle on an inactive object carves nothing",
         [](Runtime&, NavMeshSurface& map) { AddObstacle(map, {0, 0, 0}, {4, 2, 4}).SetActive(false); }, {0, 0, 0}, true},
        {"an obstacle outside the surface's object is not collected",
         [](Runtime& runtime, NavMeshSurface&) {
             // Created without a parent, so it isn't below the map's object, and the default
             // collect setting leaves it out although it stands on the ground.
             GameObject& box = runtime.CreateObject("elsewhere");
             box.transform().SetPosition({0, 1, 0});
             box.AddComponent<NavMeshSource>(NavMeshSourceShape::Box, NavMeshArea::Obstacle, Vector3{4, 2, 4});
         },
         {0, 0, 0}, true},
        {"collecting the scene takes it",
         [](Runtime& runtime, NavMeshSurface& map) {
             // Has to be set before the build. The box is the same unparented one as in the case
             // before, so this setting alone turns the result round.
             map.collect = NavMeshCollect::Scene;
             GameObject& box = runtime.CreateObject("elsewhere");
             box.transform().SetPosition({0, 1, 0});
             box.AddComponent<NavMeshSource>(NavMeshSourceShape::Box, NavMeshArea::Obstacle, Vector3{4, 2, 4});
         },
         {0, 0, 0}, false},
        {"an obstacle plane carves its footprint",
         [](Runtime& runtime, NavMeshSurface& map) {
             // A plane has no height and so encloses no volume, yet the 4 by 4 patch must still
             // block the ground 0.05 below it.
             GameObject& patch = runtime.CreateObject("patch", &map.transform());
             patch.transform().SetPosition({0, 0.05f, 0});
             patch.AddComponent<NavMeshSource>(NavMeshSourceShape::Plane, NavMeshArea::Obstacle, Vector3{4, 0, 4});
         },
         {0, 0, 0}, false},
        {"a walkable plane raised on posts is walkable on top",
         [](Runtime& runtime, NavMeshSurface& map) {
             // The deck spans x = 15 to 25 and the 16-wide ground ends at x = 8, so a hit at 22
             // can only come from the deck.
             GameObject& deck = runtime.CreateObject("deck", &map.transform());
             deck.transform().SetPosition({20, 0.3f, 0}); // beside the ground, within a step of it
             deck.AddComponent<NavMeshSource>(NavMeshSourceShape::Plane, NavMeshArea::Walkable, Vector3{10, 0, 10});
         },
         {22, 0.3f, 0}, true},
        {"a walkable plane turned upside down faces down and is not walkable",
         [](Runtime& runtime, NavMeshSurface& map) {
             GameObject& deck = runtime.CreateObject("deck", &map.transform());
             deck.transform().SetPosition({20, 0.3f, 0});
             // Half a turn about x keeps the footprint and the height and flips only the facing,
             // so the facing alone decides this case against the one before.
             deck.transform().SetRotation(Quaternion::Euler(180, 0, 0));
             deck.AddComponent<NavMeshSource>(NavMeshSourceShape::Plane, NavMeshArea::Walkable, Vector3{10, 0, 10});
         },
         {22, 0.3f, 0}, false},
        {"a ramp of 20 degrees is walkable",
         [](Runtime& runtime, NavMeshSurface& map) {
             GameObject& ramp = runtime.CreateObject("ramp", &map.transform());
             // The ramp turns about its centre at y = 0. Its top face lies 0.1 from the centre at
             // right angles, so straight above the centre it is at 0.1 / cos(20 degrees) = 0.106,
             // the probe's height.
             ramp.transform().SetPosition({20, 0, 0});
             ramp.transform().SetRotation(Quaternion::Euler(0, 0, 20));
             ramp.AddComponent<NavMeshSource>(NavMeshSourceShape::Box, NavMeshArea::Walkable, Vector3{10, 0.2f, 6});
         },
         {20, 0.1f / std::cos(20.0f * 3.14159265f / 180.0f), 0}, true},
        {"a ramp of 60 degrees is not",
         [](Runtime& runtime, NavMeshSurface& map) {
             GameObject& ramp = runtime.CreateObject("ramp", &map.transform());
             ramp.transform().SetPosition({20, 0, 0});
             // Here the top face is at 0.1 / cos(60 degrees) = 0.2 above the centre. The probe
             // still sits on the face, so the slope rules it out and not a miss.
             ramp.transform().SetRotation(Quaternion::Euler(0, 0, 60));
             ramp.AddComponent<NavMeshSource>(NavMeshSourceShape::Box, NavMeshArea::Walkable, Vector3{10, 0.2f, 6});
         },
         {20, 0.1f / std::cos(60.0f * 3.14159265f / 180.0f), 0}, false},
    };
    for (const Case& c : cases) {
        // A failed ASSERT below leaves the whole test and skips the remaining cases, so the trace
        // has to tell which one stopped it.
        SCOPED_TRACE(c.name);
        Runtime runtime;
        NavMeshSurface& map = MakeMap(runtime, 16.0f);
        c.setup(runtime, map);
        NavMeshBuildResult result = map.BuildNavMesh();
        ASSERT_TRUE(result.ok()) << result.error;
        EXPECT_EQ(Walkable(runtime, c.probe, 0.25f), c.walkable);
    }
}

TEST(NavMeshSurface, AnObstacleTallerThanAnAgentIsCarvedInsideNotLeftHollow) {
    // Only its faces are voxelised; without carving, the floor inside a box taller than an
    // agent would read as walkable.
    Runtime runtime;
    NavMeshSurface& map = MakeMap(runtime, 20.0f);
    // The box fills -4 to 4 in x and z and y = 0 to 6. Both probes are at its centre with a reach
    // of 1, well short of the walkable ground outside, so that ground can't answer for the floor
    // or the top.
    AddObstacle(map, {0, 0, 0}, {8, 6, 8});
    ASSERT_TRUE(map.BuildNavMesh().ok());
    EXPECT_FALSE(Walkable(runtime, {0, 0, 0}, 1.0f));
    EXPECT_FALSE(Walkable(runtime, {0, 6, 0}, 1.0f));
}

TEST(NavMeshSurface, AFailedBuildSaysWhyLogsItAndKeepsTheMeshInUse) {
    struct Case {
        const char* name;
        std::function<void(NavMeshSurface&)> breakIt;
        // Looked for as a part of both the error and the log, so rewording a message in the build
        // can break this test.
        const char* reason;
    };
    // Child 0 is the ground, the one child MakeMap creates, so hiding it leaves nothing to
    // collect. A cell size of 0.003 would need 20 / 0.003, about 6667 cells, along each side. The
    // 30-wide obstacle covers the whole 20-wide ground, so there is geometry but no surface left.
    const Case cases[] = {
        {"no sources", [](NavMeshSurface& map) { map.transform().GetChild(0).gameObject().SetActive(false); }, "no geometry"},
        {"a zero cell size", [](NavMeshSurface& map) { map.settings.cellSize = 0.0f; }, "cellSize must be > 0"},
        {"a NaN slope", [](NavMeshSurface& map) { map.settings.agentMaxSlope = std::nanf(""); }, "agentMaxSlope"},
        {"too few voxels for the agent's height", [](NavMeshSurface& map) { map.settings.cellHeight = 1.0f; }, "3 cellHeights"},
        {"a map too large for the cell size", [](NavMeshSurface& map) { map.settings.cellSize = 0.003f; }, "too large"},
        {"everything carved away",
         [](NavMeshSurface& map) { AddObstacle(map, {0, 0, 0}, {30, 2, 30}); }, "no walkable surface"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime runtime;
        NavMeshSurface& map = MakeMap(runtime, 20.0f);
        // A good build has to come first, or there would be no mesh in use for the failed one to
        // keep.
        ASSERT_TRUE(map.BuildNavMesh().ok());
        const NavMeshData* inUse = runtime.system<NavigationSystem>().navMesh();

        c.breakIt(map);
        LogCapture log;
        NavMeshBuildResult result = map.BuildNavMesh();
        EXPECT_FALSE(result.ok());
        EXPECT_NE(result.error.find(c.reason), std::string::npos) << result.error;
        EXPECT_TRUE(log.Contains(c.reason));
        // Compared by pointer: a failed build may not swap in another mesh, not even an equal one,
        // in the system or on the surface.
        EXPECT_EQ(runtime.system<NavigationSystem>().navMesh(), inUse);
        EXPECT_EQ(map.navMeshData(), inUse);
    }
}

TEST(NavMeshSurface, DisablingTheSurfaceTakesItsMeshAwayAndEnablingPutsItBack) {
    Runtime runtime;
    NavMeshSurface& map = MakeMap(runtime, 20.0f);
    ASSERT_TRUE(map.BuildNavMesh().ok());
    NavigationSystem& navigation = runtime.system<NavigationSystem>();
    NavMeshAgent& agent = MakeAgent(runtime, {0, 0, 0});
    ASSERT_TRUE(agent.isOnNavMesh());

    // No Step runs between these calls and their checks, so the system and the agent have to
    // follow the switch at once, not on the next frame.
    map.SetEnabled(false);
    EXPECT_FALSE(navigation.hasNavMesh());
    EXPECT_FALSE(agent.isOnNavMesh());
    map.SetEnabled(true);
    EXPECT_EQ(navigation.navMesh(), map.navMeshData());
    EXPECT_TRUE(agent.isOnNavMesh());

    // A second surface's build replaces the mesh; disabling the first then leaves it alone.
    NavMeshSurface& other = MakeMap(runtime, 10.0f);
    ASSERT_TRUE(other.BuildNavMesh().ok());
    map.SetEnabled(false);
    EXPECT_EQ(navigation.navMesh(), other.navMeshData());

    // The first surface is still disabled, so its mesh doesn't return in place of the destroyed
    // one. The check comes after a Step, and other must not be used from here on.
    runtime.Destroy(other.gameObject());
    runtime.Step(kFrame);
    EXPECT_FALSE(navigation.hasNavMesh()) << "a destroyed surface takes its mesh with it";
}

TEST(NavMeshSurface, BothPartitionsWithAndWithoutHeightDetailBuildAWalkableMapAroundObstacles) {
    for (NavMeshPartition partition : {NavMeshPartition::Watershed, NavMeshPartition::Monotone}) {
        for (bool detail : {false, true}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(partition)) + (detail ? " with detail" : ""));
            Runtime runtime;
            NavMeshSurface& map = MakeMap(runtime, 30.0f);
            map.settings.partition = partition;
            map.settings.buildHeightDetail = detail;
            AddObstacle(map, {0, 0, 0}, {2, 2, 20});
            ASSERT_TRUE(map.BuildNavMesh().ok());
            NavMeshPath path;
            ASSERT_TRUE(runtime.system<NavigationSystem>().CalculatePath({-8, 0, 0}, {8, 0, 0}, path));
            EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
            // The wall ends at z = 10, so each half of the way covers at least 8 across and 10
            // along: 2 * sqrt(164) = 25.6, less 1 for slack. A straight line through the wall
            // would be just 16 and fail.
            EXPECT_GT(path.length(), 2.0f * std::sqrt(8.0f * 8.0f + 10.0f * 10.0f) - 1.0f) << "around the wall's end";
        }
    }
}

} // namespace
