// The unit kinds of the game data (units.json): their definitions and how their units look.
#pragma once

#include <string>
#include <vector>

#include "Engine/Math/Color.h"
#include "GAME/Scripts/Units/UnitsData/UnitDefinition.h"

namespace GAME::Scenes {

class DataFile;

// How a kind's unit template is drawn and moves; the template is built from it in code.
struct UnitLook {
    enum class Body { Capsule, Box };
    Body body = Body::Capsule;
    float height = 1.7f;    // world units
    float radius = 0.35f;   // world units; also the navigation agent's radius
    std::string weapon;     // "sword", "bow", ... drawn in the unit's hand and used as its icon
    float moveSpeed = 3.5f; // world units per second
    Engine::Color playerColor;
    Engine::Color enemyColor;
};

struct UnitKind {
    Units::UnitsData::UnitDefinition definition; // without template and icon: the scene fills them
    UnitLook look;
};

// Reads and checks every kind: each of the six kinds exactly once, values in range. Throws
// DataError naming the file, the entry and the field.
std::vector<UnitKind> LoadUnitKinds(const DataFile& file);

// The kinds of the data compiled into the game.
const std::vector<UnitKind>& GameUnitKinds();

} // namespace GAME::Scenes
