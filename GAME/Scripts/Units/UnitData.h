// The unit catalogues: the definitions the player and the enemy can field.
#pragma once

#include <vector>

#include "Engine/Core/Component.h"
#include "GAME/Scripts/Units/UnitsData/UnitDefinition.h"

namespace GAME::Scripts::Units {

class UnitData : public Engine::Behaviour {
public:
    // The first definition of the kind, or null when the catalogue has none.
    const GAME::Units::UnitsData::UnitDefinition* GetUnitDefinition(GAME::Units::UnitType unitType) const;

    void SetDefinitions(std::vector<GAME::Units::UnitsData::UnitDefinition> definitions) {
        unitDefinition = std::move(definitions);
    }
    const std::vector<GAME::Units::UnitsData::UnitDefinition>& definitions() const { return unitDefinition; }

private:
    std::vector<GAME::Units::UnitsData::UnitDefinition> unitDefinition;
};

// Two service classes so the player's and the enemy's catalogues are injected separately.
class PlayerUnitData : public UnitData {};
class EnemyUnitData : public UnitData {};

} // namespace GAME::Scripts::Units
