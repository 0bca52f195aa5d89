// Navigation costs: rebuilding a battle map's mesh, and crowd frames of chasing agents, the
// game's crowd beside plain DetourCrowd.
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <vector>

#include "Engine/Core/Runtime.h"
#include "Engine/Navigation/NavMeshAgent.h"
#include "Engine/Navigation/NavMeshData.h"
#include "Engine/Navigation/NavMeshSource.h"
#include "Engine/Navigation/NavMeshSurface.h"
#include "Engine/Navigation/NavigationSystem.h"
#include "Engine/Random/RandomGenerator.h"

namespace {

using namespace Engine;

constexpr float kFrame = 1.0f / 60.0f;

// A 100 × 100 ground with 50 obstacle boxes (1-4 wide, turned at random) in the middle band
// |x| < 15 where the armies meet; the same layout every time.
NavMeshSurface& MakeBattleMap(Runtime& runtime) {
    GameObject& root = runtime.CreateObject("map");
    NavMeshSurface& surface = root.AddComponent<NavMeshSurface>();
    GameObject& ground = runtime.CreateObject("ground", &root.transform());
    ground.transform().SetLocalPosition({0, -0.5f, 0});
    ground.AddComponent<NavMeshSource>(NavMeshSourceShape::Box, NavMeshArea::Walkable, Vector3{100, 1, 100});
    RandomGenerator random(7);
    for (int i = 0; i < 50; ++i) {
        GameObject& box = runtime.CreateObject("obstacle", &root.transform());
        const Vector3 size{random.Range(1.0f, 4.0f), 2.0f, random.Range(1.0f, 4.0f)};
        box.transform().SetPosition({random.Range(-15.0f, 15.0f), 1.0f, random.Range(-45.0f, 45.0f)});
        box.transform().SetRotation(Quaternion::Euler(0, random.Range(0.0f, 90.0f), 0));
        box.AddComponent<NavMeshSource>(NavMeshSourceShape::Box, NavMeshArea::Obstacle, size);
    }
    return surface;
}

// As the game's unit movement does: the destination is the target's position, every frame.
class Chaser : public Behaviour {
public:
    NavMeshAgent* agent = nullptr;
    Transform* target = nullptr;

protected:
    void Update() override {
        if (target && agent->isActiveAndEnabled()) agent->SetDestination(target->position());
    }
};

// Moves along a circle, a target for chasers that is not itself an agent.
class Runner : public Behaviour {
public:
    Vector3 centre;
    float radius = 5.0f;
    float angularSpeed = 0.3f; // radians per second
    float phase = 0.0f;

protected:
    void Update() override {
        phase += angularSpeed * Time::deltaTime();
        transform().SetPosition(centre + Vector3{std::cos(phase), 0.0f, std::sin(phase)} * radius);
    }
};

Chaser& MakeUnit(Runtime& runtime, Vector3 position, float stoppingDistance) {
    GameObject& go = runtime.CreateObject("unit");
    go.transform().SetPosition(position);
    NavMeshAgent& agent = go.AddComponent<NavMeshAgent>();
    agent.SetStoppingDistance(stoppingDistance);
    Chaser& chaser = go.AddComponent<Chaser>();
    chaser.agent = &agent;
    return chaser;
}

// Steps the state's iterations as frames; reports the mean and the worst frame and the path
// searches per frame.
void RunFrames(benchmark::State& state, Runtime& runtime, const std::function<void(int)>& beforeFrame = {}) {
    NavigationSystem& navigation = runtime.system<NavigationSystem>();
    double worst = 0.0;
    long searches = 0;
    int frame = 0;
    for (auto _ : state) {
        if (beforeFrame) beforeFrame(frame);
        const auto start = std::chrono::steady_clock::now();
        runtime.Step(kFrame);
        worst = std::max(worst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        searches += navigation.pathSearchesLastFrame();
        ++frame;
    }
    state.counters["worst_ms"] = worst;
    state.counters["searches/frame"] = static_cast<double>(searches) / std::max(frame, 1);
}

void BM_RebuildBattleMap(benchmark::State& state) {
    Runtime runtime;
    NavMeshSurface& surface = MakeBattleMap(runtime);
    surface.settings.partition = static_cast<NavMeshPartition>(state.range(0));
    surface.settings.buildHeightDetail = state.range(1) != 0;
    surface.settings.cellSize = static_cast<float>(state.range(2)) / 100.0f;
    int polygons = 0;
    for (auto _ : state) {
        NavMeshBuildResult result = surface.BuildNavMesh();
        if (!result.ok()) state.SkipWithError(result.error.c_str());
        else polygons = result.data->stats().polygons;
    }
    state.counters["polygons"] = polygons;
}
// Arguments: partition (0 watershed, 1 monotone), height detail, cell size in cm; the first is
// the default settings.
BENCHMARK(BM_RebuildBattleMap)
    ->ArgNames({"partition", "detail", "cell_cm"})
    ->Args({1, 0, 25})
    ->Args({1, 0, 30})
    ->Args({0, 0, 25})
    ->Args({0, 0, 30})
    ->Args({1, 1, 25})
    ->Unit(benchmark::kMillisecond);

// 1,000 agents chase 100 targets running in circles over the battle map, re-setting their
// destination every frame; measured after two seconds, once every agent has a path.
void BM_ChaseMovingTargets(benchmark::State& state) {
    Runtime runtime;
    MakeBattleMap(runtime).BuildNavMesh();
    RandomGenerator random(11);
    std::vector<Transform*> targets;
    for (int i = 0; i < 100; ++i) {
        GameObject& go = runtime.CreateObject("target");
        Runner& runner = go.AddComponent<Runner>();
        runner.centre = {random.Range(-35.0f, 35.0f), 0, random.Range(-35.0f, 35.0f)};
        runner.phase = random.Range(0.0f, 6.28f);
        targets.push_back(&go.transform());
    }
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        Chaser& chaser = MakeUnit(runtime, {random.Range(-48.0f, 48.0f), 0, random.Range(-48.0f, 48.0f)}, 2.5f);
        chaser.target = targets[static_cast<std::size_t>(i) % targets.size()];
    }
    runtime.StepFrames(120);
    RunFrames(state, runtime);
}
BENCHMARK(BM_ChaseMovingTargets)->Arg(1000)->Iterations(600)->Unit(benchmark::kMillisecond);

// The scenario of BM_TwoArmies: two armies of N units in blocks 40 m apart; each unit chases a
// random enemy, re-setting its destination every frame, and 2 % of the units draw a new random
// target every second (as deaths make the game's units do).
struct TwoArmies {
    static constexpr float kStoppingDistance = 2.5f;
    int perSide;
    std::vector<Vector3> starts;  // side 0 first, then side 1
    std::vector<int> targets;     // per unit, the index of the enemy it chases
    RandomGenerator random{3};

    explicit TwoArmies(int units) : perSide(units) {
        const int columns = std::max(1, perSide / 40);
        for (int side = 0; side < 2; ++side) {
            const float direction = side == 0 ? -1.0f : 1.0f;
            for (int i = 0; i < perSide; ++i)
                starts.push_back({direction * (20.0f + 1.1f * static_cast<float>(i % columns)), 0,
                                  -22.0f + 1.1f * static_cast<float>(i / columns)});
        }
        targets.resize(starts.size());
        for (std::size_t i = 0; i < targets.size(); ++i) Retarget(i);
    }
    void Retarget(std::size_t unit) {
        const int enemySide = unit < static_cast<std::size_t>(perSide) ? 1 : 0;
        targets[unit] = enemySide * perSide + random.Range(0, perSide);
    }
    // Before frame `frame` (from 0): once a second, the 2 %.
    void BeforeFrame(int frame) {
        if (frame % 60 != 59) return;
        for (std::size_t i = 0; i < targets.size(); ++i)
            if (random.value() < 0.02f) Retarget(i);
    }
};

// The game's crowd: NavMeshAgents chasing through the navigation system.
void BM_TwoArmies(benchmark::State& state) {
    Runtime runtime;
    MakeBattleMap(runtime).BuildNavMesh();
    TwoArmies armies(static_cast<int>(state.range(0)));
    std::vector<Chaser*> units;
    for (Vector3 start : armies.starts) units.push_back(&MakeUnit(runtime, start, TwoArmies::kStoppingDistance));
    auto aim = [&] {
        for (std::size_t i = 0; i < units.size(); ++i) units[i]->target = &units[static_cast<std::size_t>(armies.targets[i])]->transform();
    };
    aim();
    RunFrames(state, runtime, [&](int frame) {
        armies.BeforeFrame(frame);
        aim();
    });
    state.counters["agents"] = 2 * armies.perSide;
}
BENCHMARK(BM_TwoArmies)->Arg(125)->Arg(250)->Arg(500)->Arg(1000)->Iterations(900)->Unit(benchmark::kMillisecond);

// The same armies, targets and frames, side by side: the game's crowd as above, and DetourCrowd
// as a Recast user sets it up by default (its sample's agent parameters, every update flag, the
// crowd's default avoidance, a move request to the target's position every frame). The time is
// the game's frame; "detour_ms" is the plain library's, "x_faster" their ratio.
void BM_TwoArmiesAgainstDetourCrowd(benchmark::State& state) {
    Runtime runtime;
    MakeBattleMap(runtime).BuildNavMesh();
    TwoArmies armies(static_cast<int>(state.range(0)));
    TwoArmies plainArmies(armies.perSide); // the same random sequence for the plain crowd
    std::vector<Chaser*> units;
    for (Vector3 start : armies.starts) units.push_back(&MakeUnit(runtime, start, TwoArmies::kStoppingDistance));

    dtNavMesh* mesh = runtime.system<NavigationSystem>().navMesh()->mesh();
    dtCrowd* crowd = dtAllocCrowd();
    const int count = static_cast<int>(armies.starts.size());
    crowd->init(count, 0.5f, mesh);
    const dtQueryFilter* filter = crowd->getFilter(0);
    const float* extents = crowd->getQueryHalfExtents();
    const dtNavMeshQuery* query = crowd->getNavMeshQuery();
    for (Vector3 start : armies.starts) {
        dtCrowdAgentParams params{};
        params.radius = 0.5f;
        params.height = 2.0f;
        params.maxAcceleration = 8.0f;
        params.maxSpeed = 3.5f;
        params.collisionQueryRange = params.radius * 12.0f;
        params.pathOptimizationRange = params.radius * 30.0f;
        params.separationWeight = 2.0f;
        params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                             DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
        params.obstacleAvoidanceType = 0;
        const float at[3] = {start.x, start.y, start.z};
        float onMesh[3];
        dtPolyRef ref = 0;
        query->findNearestPoly(at, extents, filter, &ref, onMesh);
        crowd->addAgent(onMesh, &params);
    }
    auto plainFrame = [&] {
        for (int i = 0; i < count; ++i) {
            const float* goal = crowd->getAgent(plainArmies.targets[static_cast<std::size_t>(i)])->npos;
            float onMesh[3];
            dtPolyRef ref = 0;
            query->findNearestPoly(goal, extents, filter, &ref, onMesh);
            if (ref) crowd->requestMoveTarget(i, ref, onMesh);
        }
        crowd->update(kFrame, nullptr);
    };

    double game = 0.0, plain = 0.0, gameWorst = 0.0, plainWorst = 0.0;
    int frame = 0;
    for (auto _ : state) {
        armies.BeforeFrame(frame);
        plainArmies.BeforeFrame(frame);
        for (std::size_t i = 0; i < units.size(); ++i) units[i]->target = &units[static_cast<std::size_t>(armies.targets[i])]->transform();
        const auto start = std::chrono::steady_clock::now();
        runtime.Step(kFrame);
        const auto middle = std::chrono::steady_clock::now();
        plainFrame();
        const auto end = std::chrono::steady_clock::now();
        const double gameMs = std::chrono::duration<double, std::milli>(middle - start).count();
        const double plainMs = std::chrono::duration<double, std::milli>(end - middle).count();
        state.SetIterationTime(gameMs / 1000.0);
        game += gameMs;
        plain += plainMs;
        gameWorst = std::max(gameWorst, gameMs);
        plainWorst = std::max(plainWorst, plainMs);
        ++frame;
    }
    dtFreeCrowd(crowd);
    const int frames = std::max(frame, 1);
    state.counters["worst_ms"] = gameWorst;
    state.counters["detour_ms"] = plain / frames;
    state.counters["detour_worst_ms"] = plainWorst;
    state.counters["x_faster"] = game > 0.0 ? plain / game : 0.0;
    state.counters["agents"] = count;
}
BENCHMARK(BM_TwoArmiesAgainstDetourCrowd)
    ->Arg(125)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Iterations(900)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
