// One unit kind's upgrade count and level, as stored under "UnitsProgress".
#pragma once

#include "Engine/Storage/JsonUtility.h"

struct UnitProgressData {
    int unitId = 0;          // the unit kind (UnitType value)
    int level = 1;           // the level as last shown on the upgrade screen
    int experienceTotal = 0; // upgrades bought for this kind
    int talentScoreUsed = 0; // always 0

    UnitProgressData() = default;
    explicit UnitProgressData(int id) : unitId(id), level(1), experienceTotal(0), talentScoreUsed(0) {}
};
ENGINE_JSON_FIELDS(UnitProgressData, unitId, level, experienceTotal, talentScoreUsed)
