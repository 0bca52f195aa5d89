// One entry of a wave: how many enemies of a kind, at which upgrade count.
#pragma once

#include "GAME/Scripts/Units/UnitType.h"

namespace GAME::Levels {

struct UnitsInWave {
    Units::UnitType unitType = Units::UnitType::WarriorLight;
    // The enemies' upgrade count; 0 draws one per unit from 0 up to (not including) the
    // player level.
    int unitLevel = 0;
    int quantity = 0; // entries of 0 or less spawn nothing and use no spawn point
};

} // namespace GAME::Levels
