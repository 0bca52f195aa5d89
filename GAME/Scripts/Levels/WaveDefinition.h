// One wave of a level: its map, its lighting and its enemies.
#pragma once

#include <string>
#include <vector>

#include "Engine/Core/Template.h"
#include "GAME/Scripts/Levels/UnitsInWave.h"

namespace GAME::Levels {

struct WaveDefinition {
    Engine::TemplateRef levelMap;     // the map of this wave; null: one of the level's default maps
    bool isNight = false;             // night lighting
    std::string waveName;             // descriptive only
    std::vector<UnitsInWave> waveInfo; // spawned in this order onto spawn points 0, 1, 2, ...
};

} // namespace GAME::Levels
