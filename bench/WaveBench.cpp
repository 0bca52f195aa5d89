// The cost of starting a wave: loading the battle scene and its first frame, which places the
// wave's map, rebuilds the navigation mesh on it, spawns the enemies and loads the saved army.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "Engine/Core/Runtime.h"
#include "Engine/Debug/Log.h"
#include "Engine/Storage/KeyValueStore.h"
#include "GAME/Scenes/Scenes.h"
#include "GAME/Scripts/Basic/SaveKeyStrings.h"

namespace {

// The third wave of the level given as the argument.
void BM_StartWave(benchmark::State& state) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "skirmish-wave-bench";
    std::filesystem::create_directories(dir);
    Engine::LogCapture quiet; // the shop's price lines
    Engine::Runtime runtime(Engine::RuntimeSettings{.dataDir = dir, .seed = 1});
    GAME::Scenes::RegisterScenes(runtime);
    runtime.prefs().SetInt(GAME::Basic::SaveKeyStrings::PLAYER_LEVEL, static_cast<int>(state.range(0)));
    runtime.prefs().SetInt(GAME::Basic::SaveKeyStrings::CURRENT_WAVE_INDEX, 2);
    for (auto _ : state) {
        runtime.LoadScene(GAME::Scenes::kBattleScene);
        runtime.Step(1.0f / 60.0f);
        quiet.Clear();
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StartWave)->Arg(1)->Arg(12)->Unit(benchmark::kMillisecond);

} // namespace
