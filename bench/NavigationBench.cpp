// Navigation costs: rebuilding a battle map's mesh, and crowd frames of chasing agents.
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

// Two armies of N units in blocks 40 m apart; each unit chases a random enemy, re-setting its
// destination every frame, and 2 % of the units draw a new random target every second (as
// deaths make the game's units do). 15 s from the start: the approach, the clash, the melee.
void BM_TwoArmies(benchmark::State& state) {
    Runtime runtime;
    MakeBattleMap(runtime).BuildNavMesh();
    const int perSide = static_cast<int>(state.range(0));
    const int columns = std::max(1, perSide / 40);
    std::vector<Chaser*> armies[2];
    for (int side = 0; side < 2; ++side) {
        const float direction = side == 0 ? -1.0f : 1.0f;
        for (int i = 0; i < perSide; ++i) {
            const float x = direction * (20.0f + 1.1f * static_cast<float>(i % columns));
            const float z = -22.0f + 1.1f * static_cast<float>(i / columns);
            armies[side].push_back(&MakeUnit(runtime, {x, 0, z}, 2.5f));
        }
    }
    RandomGenerator random(3);
    auto retarget = [&](Chaser& unit, int side) {
        const std::vector<Chaser*>& enemies = armies[1 - side];
        unit.target = &enemies[static_cast<std::size_t>(random.Range(0, static_cast<int>(enemies.size())))]->transform();
    };
    for (int side = 0; side < 2; ++side)
        for (Chaser* unit : armies[side]) retarget(*unit, side);
    RunFrames(state, runtime, [&](int frame) {
        if (frame % 60 != 59) return;
        for (int side = 0; side < 2; ++side)
            for (Chaser* unit : armies[side])
                if (random.value() < 0.02f) retarget(*unit, side);
    });
    state.counters["agents"] = 2 * perSide;
}
BENCHMARK(BM_TwoArmies)->Arg(125)->Arg(250)->Arg(500)->Arg(1000)->Iterations(900)->Unit(benchmark::kMillisecond);

} // namespace
