// Fuzzes the battle maps' loader (maps.json) on any text, and the map templates built from what it
// takes.
#include <cmath>

#include "GAME/Scenes/BattleMaps.h"
#include "fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    return Fuzz::DataLoader(data, size, "maps.json", [](const GAME::Scenes::DataFile& file) {
        const GAME::Scenes::BattleMaps maps = GAME::Scenes::LoadBattleMaps(file);
        Fuzz::Check(!maps.maps.empty(), "at least one map");
        for (const GAME::Scenes::BattleMapData& map : maps.maps) {
            Fuzz::Check(maps.Find(map.name) == &map, "names are unique");
            for (const GAME::Scenes::MapObstacle& o : map.obstacles)
                Fuzz::Check(std::abs(o.z) + o.depth * 0.5f <= maps.field.obstacleReach() + 1e-3f, "obstacles keep clear of the armies");
        }
    });
}
