// Pairs a unit kind with the scene object that shows it (the model on the upgrade screen).
#pragma once

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Handle.h"
#include "GAME/Scripts/Units/UnitType.h"

namespace GAME::Units {

struct UnitObjectType {
    UnitType unitType = UnitType::WarriorLight;
    Engine::Handle<Engine::GameObject> unitObject;
};

} // namespace GAME::Units
