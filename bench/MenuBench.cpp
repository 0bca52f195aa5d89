// The cost of opening the menu: loading the menu scene and its first frame (the chapter map, the
// cards, the upgrade screen), and one frame of it afterwards, at a level in the campaign and at
// levels far past it, whose old chapters the map folds away.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "Engine/Core/Runtime.h"
#include "Engine/Storage/KeyValueStore.h"
#include "GAME/Scenes/Scenes.h"
#include "GAME/Scripts/Basic/SaveKeyStrings.h"

namespace {

std::filesystem::path Folder() {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "skirmish-menu-bench";
    std::filesystem::create_directories(dir);
    return dir;
}

struct Menu {
    std::filesystem::path dir = Folder();
    Engine::Runtime runtime{Engine::RuntimeSettings{.dataDir = dir, .seed = 1}};

    explicit Menu(int level) {
        GAME::Scenes::RegisterScenes(runtime);
        runtime.prefs().SetInt(GAME::Basic::SaveKeyStrings::PLAYER_LEVEL, level);
    }
    ~Menu() { std::filesystem::remove_all(dir); }
    void Load() {
        runtime.LoadScene(GAME::Scenes::kMenuScene);
        runtime.Step(1.0f / 60.0f);
    }
};

void BM_OpenMenu(benchmark::State& state) {
    Menu menu(static_cast<int>(state.range(0)));
    for (auto _ : state) menu.Load();
}
BENCHMARK(BM_OpenMenu)->Arg(1)->Arg(30)->Arg(30000)->Unit(benchmark::kMillisecond);

void BM_MenuFrame(benchmark::State& state) {
    Menu menu(static_cast<int>(state.range(0)));
    menu.Load();
    for (auto _ : state) menu.runtime.Step(1.0f / 60.0f);
}
BENCHMARK(BM_MenuFrame)->Arg(1)->Arg(30000)->Unit(benchmark::kMicrosecond);

} // namespace
