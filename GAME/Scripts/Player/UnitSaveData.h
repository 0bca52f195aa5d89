// One saved unit of the army file: its kind.
#pragma once

#include "Engine/Storage/JsonUtility.h"
#include "GAME/Scripts/Units/UnitType.h"

namespace GAME::Player {

struct UnitSaveData {
    Units::UnitType Type = Units::UnitType::WarriorLight;
};
ENGINE_JSON_FIELDS(UnitSaveData, Type)

} // namespace GAME::Player
