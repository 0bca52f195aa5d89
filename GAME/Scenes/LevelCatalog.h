// The campaign's levels of the game data (levels.json): waves, maps, enemies and rewards.
#pragma once

#include <vector>

#include "GAME/Scripts/Levels/Definition/LevelDefinition.h"

namespace GAME::Scenes {

class DataFile;
struct BattleMaps;

// Reads and checks every level: at least one wave, maps that maps.json defines (a wave without
// a map of its own needs the level's default maps), unit kinds by name, and per wave at least
// one enemy and no more than `enemySpawnPoints`. `mapTemplates` holds one template per map of
// `maps`, in the same order. Throws DataError naming the file, the entry and the field.
std::vector<Levels::Definition::LevelDefinition> LoadLevels(const DataFile& file, const BattleMaps& maps,
                                                            const std::vector<Engine::TemplateRef>& mapTemplates,
                                                            int enemySpawnPoints);

// The levels of the data compiled into the game, over its maps and the battle scene's spawn points.
const std::vector<Levels::Definition::LevelDefinition>& GameLevels();

} // namespace GAME::Scenes
