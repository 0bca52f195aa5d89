// One battle frame (logic and navigation together) with armies in contact.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "Engine/Core/Runtime.h"
#include "GAME/Scenes/DemoBattle.h"

namespace {

// Both armies of `perSide` units placed, walked into contact (the first death), then one frame
// per iteration of the fight that follows. The time is the mean frame; "worst_ms" the slowest,
// "p99_ms" the slowest once the slowest 1 % are set aside.
void BM_BattleFrame(benchmark::State& state) {
    const int perSide = static_cast<int>(state.range(0));
    Engine::Runtime runtime(Engine::RuntimeSettings{.seed = 42});
    GAME::Scenes::RegisterDemoBattle(runtime, {.perSide = perSide, .report = nullptr});
    runtime.LoadScene(0);
    auto* demo = runtime.FindObjectOfType<GAME::Scenes::DemoBattle>();
    for (int frame = 0; frame < 60 * 120 && demo->deaths() == 0; ++frame) runtime.Step(1.0f / 60.0f);
    const int deathsBefore = demo->deaths();
    std::vector<double> frames;
    frames.reserve(static_cast<std::size_t>(state.max_iterations));
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        runtime.Step(1.0f / 60.0f);
        frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(frames.begin(), frames.end());
    state.counters["units"] = 2.0 * perSide;
    state.counters["deaths"] = demo->deaths() - deathsBefore; // during the measured frames
    state.counters["worst_ms"] = frames.empty() ? 0.0 : frames.back();
    // The slowest but 1 %: what the fight itself costs at worst, where the single worst frame on a
    // shared machine may be a moment the core was taken away.
    state.counters["p99_ms"] = frames.empty() ? 0.0 : frames[frames.size() * 99 / 100];
}
BENCHMARK(BM_BattleFrame)->Arg(125)->Arg(250)->Arg(500)->Arg(1000)->Iterations(600)->Unit(benchmark::kMillisecond);

} // namespace
