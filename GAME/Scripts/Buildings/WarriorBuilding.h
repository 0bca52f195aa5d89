// A warrior building: houses units of one kind and counts them.
#pragma once

#include "GAME/Scripts/Buildings/Building.h"
#include "GAME/Scripts/Units/UnitType.h"

namespace GAME::Scripts::Buildings {

class WarriorBuilding : public Building {
public:
    GAME::Units::UnitType unitType = GAME::Units::UnitType::WarriorLight; // the kind it houses

    void AddUnit() { _unitsInBuilding += 1; }
    // What the building's units do when sent out is the scene's to decide; it does nothing here.
    void SpawnUnits() {}
    [[nodiscard]] int unitsInBuilding() const { return _unitsInBuilding; }

private:
    int _unitsInBuilding = 0;
};

} // namespace GAME::Scripts::Buildings
