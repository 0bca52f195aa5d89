// Rail network costs: building the grid, a route search, and frames of agents driving the
// network; each at 1,000, 10,000 and 100,000 rails (or nodes), to show how they grow.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "Engine/Core/Runtime.h"
#include "Engine/Random/RandomGenerator.h"
#include "GAME/Scenes/DemoRails.h"
#include "Tessera/Scripts/RailSystem/Rail.h"
#include "Tessera/Scripts/RailSystem/RailNavigationAgent.h"
#include "Tessera/Scripts/RailSystem/RailNavigationGrid.h"
#include "Tessera/Scripts/RailSystem/RailNode.h"
#include "Tessera/Scripts/RailSystem/RailPointController.h"

namespace {

using namespace Engine;
using namespace Tessera::RailSystem;

// A town of plain streets (no loops or sidings): side × side junctions, 2·side·(side − 1) rails.
RailNavigationGrid& MakeTown(Runtime& runtime, int side, std::vector<Vector3>* junctions = nullptr) {
    RandomGenerator random(3);
    GameObject& root = runtime.CreateObject("Town");
    GAME::Scenes::RailTownDef def;
    def.columns = def.rows = side;
    def.loopShare = 0.0f;
    def.sidingShare = 0.0f;
    const GAME::Scenes::RailTown town = GAME::Scenes::BuildRailTown(root.transform(), def, random);
    if (junctions) *junctions = town.junctions;
    auto& grid = root.AddComponent<RailNavigationGrid>();
    for (auto* rails : {&town.streets, &town.loops, &town.sidings})
        for (Rail* rail : *rails) grid.rails.emplace_back(rail);
    grid.Init();
    return grid;
}

// The even side whose town has about this many rails, or (nodes) this many junctions.
int SideForRails(long rails) { return std::max(4, static_cast<int>(std::lround(std::sqrt(static_cast<double>(rails) / 2.0) + 0.5)) & ~1); }
int SideForNodes(long nodes) { return std::max(4, static_cast<int>(std::lround(std::sqrt(static_cast<double>(nodes)))) & ~1); }

// Building the network (curves, node merge, maps) from the rails already in the scene.
void BM_RailGridInit(benchmark::State& state) {
    Runtime runtime;
    RailNavigationGrid& grid = MakeTown(runtime, SideForRails(state.range(0)));
    for (auto _ : state) {
        grid.Init();
        benchmark::DoNotOptimize(grid.railNodes().data());
    }
    state.counters["rails"] = static_cast<double>(grid.rails.size());
    state.counters["nodes"] = static_cast<double>(grid.railNodes().size());
}
BENCHMARK(BM_RailGridInit)->ArgName("rails")->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A route search between random nodes (its list holds nearly every rail of the town).
void BM_RailRoute(benchmark::State& state) {
    Runtime runtime;
    RailNavigationGrid& grid = MakeTown(runtime, SideForNodes(state.range(0)));
    const auto& nodes = grid.railNodes();
    RandomGenerator random(9);
    std::size_t listed = 0;
    for (auto _ : state) {
        const RailNode* from = nodes[static_cast<std::size_t>(random.Range(0, static_cast<int>(nodes.size())))].get();
        const RailNode* to = nodes[static_cast<std::size_t>(random.Range(0, static_cast<int>(nodes.size())))].get();
        RouteRails route = grid.GetRouteRails(from, to);
        listed += route.size();
        benchmark::DoNotOptimize(route);
    }
    state.counters["nodes"] = static_cast<double>(nodes.size());
    state.counters["rails listed"] = static_cast<double>(listed) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
}
BENCHMARK(BM_RailRoute)->ArgName("nodes")->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The nearest-node query at random points of the town.
void BM_RailNearestNode(benchmark::State& state) {
    Runtime runtime;
    RailNavigationGrid& grid = MakeTown(runtime, SideForNodes(state.range(0)));
    const float extent = static_cast<float>(SideForNodes(state.range(0))) * 16.0f;
    RandomGenerator random(5);
    for (auto _ : state) benchmark::DoNotOptimize(grid.GetNearestRailNode({random.Range(0.0f, extent), 0, random.Range(0.0f, extent)}));
    state.counters["nodes"] = static_cast<double>(grid.railNodes().size());
}
BENCHMARK(BM_RailNearestNode)->ArgName("nodes")->Arg(1000)->Arg(10000)->Arg(100000);

class BenchAgent : public RailNavigationAgent {
public:
    explicit BenchAgent(RailNavigationGrid* grid) : _grid(grid) {}

protected:
    RailNavigationGrid* GetNavigationGrid() override { return _grid; }

private:
    RailNavigationGrid* _grid;
};

// Sends an agent from junction to random junction for ever.
void Drive(BenchAgent& agent, const std::vector<Vector3>& junctions, RandomGenerator& random) {
    const Vector3 to = junctions[static_cast<std::size_t>(random.Range(0, static_cast<int>(junctions.size())))];
    agent.SetDestination(to, true, [&agent, &junctions, &random] { Drive(agent, junctions, random); });
}

// One frame (1/60 s) of `agents` vehicles driving the town: controllers, jam checks and the
// trips that end and are planned anew in it. Measured after 20 s of driving, when queues exist.
void BM_RailAgentsFrame(benchmark::State& state) {
    Runtime runtime;
    std::vector<Vector3> junctions;
    RailNavigationGrid& grid = MakeTown(runtime, SideForRails(state.range(0)), &junctions);
    RandomGenerator random(21);
    const int count = static_cast<int>(state.range(1));
    std::vector<BenchAgent*> agents;
    for (int i = 0; i < count; ++i) {
        GameObject& go = runtime.CreateObject("Vehicle");
        go.transform().SetPosition(junctions[static_cast<std::size_t>(random.Range(0, static_cast<int>(junctions.size())))]);
        auto& controller = go.AddComponent<RailPointController>();
        controller.speed = random.Range(4.5f, 6.5f);
        controller.acceleration = 3.0f;
        controller.controlRotation = true;
        controller.speedNoise = 0.8f;
        agents.push_back(&go.AddComponent<BenchAgent>(&grid));
    }
    for (BenchAgent* agent : agents) Drive(*agent, junctions, random);
    for (int frame = 0; frame < 20 * 60; ++frame) runtime.Step(1.0f / 60.0f);
    double worst = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        runtime.Step(1.0f / 60.0f);
        worst = std::max(worst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    const auto waiting = std::count_if(agents.begin(), agents.end(), [](const BenchAgent* a) { return a->InJam(); });
    state.counters["worst_ms"] = worst;
    state.counters["waiting"] = static_cast<double>(waiting);
    state.counters["rails"] = static_cast<double>(grid.rails.size());
}
BENCHMARK(BM_RailAgentsFrame)
    ->ArgNames({"rails", "agents"})
    ->Args({1000, 1000})
    ->Args({10000, 1000})
    ->Args({100000, 1000})
    ->Unit(benchmark::kMillisecond);

} // namespace
