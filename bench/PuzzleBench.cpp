// The cost of the coin puzzle: one board played headless by its scripted solution, from the load
// of its scene to the payout (some ten seconds of game time, most of it coins under physics).
#include <benchmark/benchmark.h>

#include "Engine/Core/Runtime.h"
#include "GAME/Scenes/DemoPins.h"
#include "GAME/Scenes/Scenes.h"

namespace {

// The board of the game data given as the argument (from 1); counts the frames of a play.
void BM_PlayBoard(benchmark::State& state) {
    GAME::Scenes::DemoPinsDef def;
    def.board = static_cast<int>(state.range(0));
    def.report = nullptr;
    int frames = 0;
    for (auto _ : state) {
        Engine::Runtime runtime(Engine::RuntimeSettings{.seed = 1}); // the store in memory
        GAME::Scenes::RegisterDemoPins(runtime, def);
        runtime.LoadScene(GAME::Scenes::kBattleScene);
        for (int frame = 0; frame < 60 * 60 && !runtime.quitRequested(); ++frame, ++frames) runtime.Step(1.0f / 60.0f);
    }
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
    state.counters["per_frame"] = benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlayBoard)->DenseRange(1, 5)->Unit(benchmark::kMillisecond);

} // namespace
