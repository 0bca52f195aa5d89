// How fast the autoplay bot plays: whole campaigns of a few levels headless on one thread, and
// side by side on several (each on its own runtime), as game seconds per wall second.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "Engine/Debug/Log.h"
#include "GAME/Scenes/BalanceSimulation.h"
#include "GAME/Scenes/CampaignRun.h"

namespace {

std::filesystem::path BenchFolder(const char* name) {
    return std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()));
}

// The first levels (the argument) of a fresh campaign; "speed" is game time over wall time.
void BM_AutoplayCampaign(benchmark::State& state) {
    const std::filesystem::path dir = BenchFolder("skirmish-autoplay-bench");
    Engine::LogCapture quiet; // the shop's price lines
    double game = 0.0, wall = 0.0;
    uint32_t seed = 1;
    for (auto _ : state) {
        std::filesystem::remove_all(dir);
        GAME::Scenes::CampaignRunDef def;
        def.dataDir = dir;
        def.seed = seed++;
        def.bot.levels = static_cast<int>(state.range(0));
        const GAME::Scenes::CampaignRun run = GAME::Scenes::PlayCampaign(def);
        game += run.gameSeconds;
        wall += run.wallSeconds;
        quiet.Clear();
    }
    std::filesystem::remove_all(dir);
    state.counters["speed"] = wall > 0.0 ? game / wall : 0.0;
}
BENCHMARK(BM_AutoplayCampaign)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same campaigns on 1, 2 and 4 threads: how the simulator scales.
void BM_SimulateThreads(benchmark::State& state) {
    const std::filesystem::path dir = BenchFolder("skirmish-simulate-bench");
    double game = 0.0;
    for (auto _ : state) {
        GAME::Scenes::SimulationDef def;
        def.campaigns = 8;
        def.threads = static_cast<int>(state.range(0));
        def.seed = 100;
        def.bot.levels = 2;
        def.folder = dir;
        game += GAME::Scenes::Simulate(def).gameSeconds;
    }
    std::filesystem::remove_all(dir);
    state.counters["game_s_per_s"] = benchmark::Counter(game, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SimulateThreads)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

} // namespace
