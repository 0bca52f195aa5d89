// Fuzzes the levels' loader (levels.json) on any text, over the game's own maps.
#include "GAME/Scenes/BattleMaps.h"
#include "GAME/Scenes/BattleScene.h"
#include "GAME/Scenes/LevelCatalog.h"
#include "fuzz/FuzzTarget.h"

// Passes the fuzzer's bytes through LoadLevels along with the game's maps, map templates and enemy
// spawn points. A level that loads must have at least one wave, and each wave needs its own map or
// the level's default.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace GAME::Scenes;
    return Fuzz::DataLoader(data, size, "levels.json", [](const DataFile& file) {
        for (const auto& level : LoadLevels(file, GameMaps(), GameMapTemplates(), kEnemySpawnPoints)) {
            Fuzz::Check(!level.WaveDefinitions.empty(), "a level has waves");
            for (const auto& wave : level.WaveDefinitions)
                Fuzz::Check(wave.levelMap || !level.levelMapDefault.empty(), "every wave has a map");
        }
    });
}
