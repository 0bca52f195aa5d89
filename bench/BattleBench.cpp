// One battle frame (logic and navigation together) with armies in contact.
#include <benchmark/benchmark.h>

#include "Engine/Core/Runtime.h"
#include "GAME/Scenes/DemoBattle.h"

namespace {

// Both armies of `perSide` units placed, walked into contact (the first death), then one frame
// per iteration of the fight that follows.
void BM_BattleFrame(benchmark::State& state) {
    const int perSide = static_cast<int>(state.range(0));
    Engine::Runtime runtime(Engine::RuntimeSettings{.seed = 42});
    GAME::Scenes::RegisterDemoBattle(runtime, {.perSide = perSide, .report = nullptr});
    runtime.LoadScene(0);
    auto* demo = runtime.FindObjectOfType<GAME::Scenes::DemoBattle>();
    for (int frame = 0; frame < 60 * 120 && demo->deaths() == 0; ++frame) runtime.Step(1.0f / 60.0f);
    for (auto _ : state) runtime.Step(1.0f / 60.0f);
    state.counters["units"] = 2.0 * perSide;
    state.counters["deaths"] = demo->deaths();
}
BENCHMARK(BM_BattleFrame)->Arg(125)->Arg(250)->Arg(500)->Arg(1000)->Iterations(240)->Unit(benchmark::kMillisecond);

} // namespace
