// Catalogue lookup.
#include "GAME/Scripts/Units/UnitData.h"

namespace GAME::Scripts::Units {

// Finds a unit kind by scanning the catalogue in order; the pointer aims into the vector, so
// SetDefinitions invalidates it.
const GAME::Units::UnitsData::UnitDefinition* UnitData::GetUnitDefinition(GAME::Units::UnitType unitType) const {
    for (const auto& definition : unitDefinition)
        if (definition.unitType == unitType) return &definition;
    return nullptr;
}

} // namespace GAME::Scripts::Units
