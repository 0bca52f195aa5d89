// The army save file's record: the surviving units in roster order, the hero left out.
#pragma once

#include <vector>

#include "GAME/Scripts/Player/UnitSaveData.h"

namespace GAME::Player {

// Written indented: {"units": [{"Type": 0}, {"Type": 2}]}.
struct ArmySaveWrapper {
    std::vector<UnitSaveData> units;
};
ENGINE_JSON_FIELDS(ArmySaveWrapper, units)

} // namespace GAME::Player
