// The battle maps of the game data (maps.json): the field they share, their ground and their
// obstacles, and the map templates built from them.
#pragma once

#include <string>
#include <vector>

#include "Engine/Core/Template.h"
#include "Engine/Math/Color.h"

namespace GAME::Scenes {

class DataFile;

// The field every battle map covers, centred on the origin on the XZ plane: the player's army
// stands at the -z end, the enemy's at the +z end, each within armyDepth of its edge, where no
// obstacle may stand.
struct BattleField {
    float width = 30.0f;     // x extent, world units
    float depth = 40.0f;     // z extent, world units
    float armyDepth = 13.0f; // world units from each end kept clear for the armies
    // The largest |z| an obstacle may reach.
    float obstacleReach() const { return depth * 0.5f - armyDepth; }
};

struct MapObstacle {
    enum class Kind { Rock, Tree, Water, Wall };
    Kind kind = Kind::Rock;
    float x = 0.0f, z = 0.0f;          // centre, world units
    float width = 2.0f, depth = 2.0f;  // footprint, world units
};

struct BattleMapData {
    std::string name;
    Engine::Color ground;
    std::vector<MapObstacle> obstacles;
};

struct BattleMaps {
    BattleField field;
    std::vector<BattleMapData> maps;
    // The map of that name, or null.
    const BattleMapData* Find(const std::string& name) const;
};

// Reads and checks the maps: unique names, obstacles inside the field and clear of both armies.
// Throws DataError naming the file, the entry and the field.
BattleMaps LoadBattleMaps(const DataFile& file);

// The map's ground (walkable) and obstacles (carved from the navigation mesh), drawn.
Engine::TemplateRef MakeMapTemplate(const BattleField& field, const BattleMapData& map);

// The maps of the data compiled into the game, and one template per map in the same order.
const BattleMaps& GameMaps();
const std::vector<Engine::TemplateRef>& GameMapTemplates();

} // namespace GAME::Scenes
