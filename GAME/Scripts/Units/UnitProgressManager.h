// The player's upgrade counts per unit kind, kept as JSON in the key-value store.
#pragma once

#include <deque>

#include "Engine/Core/Component.h"
#include "GAME/Scripts/Units/UnitProgressData.h"

namespace GAME::Units::UnitsData {
struct UnitDefinition;
}

namespace GAME::Units {

class UnitProgressManager : public Engine::Behaviour {
public:
    static constexpr const char* kStoreKey = "UnitsProgress";

    // A deque, so that a record handed out stays where it is when records are appended (the
    // upgrade screen keeps the record of the kind it shows). Records are never removed.
    std::deque<UnitProgressData> unitProgressList;

    // The kind's record; a missing one is made and appended in memory (stored with the next
    // SaveProgress). The reference stays valid for the manager's life, unless the list is
    // replaced as a whole.
    UnitProgressData& GetProgressFor(const UnitsData::UnitDefinition& definition);
    // Writes the list as compact JSON under "UnitsProgress" and flushes the store at once.
    void SaveProgress();

protected:
    void Awake() override { LoadProgress(); }

private:
    // Replaces the list with the stored one; a stored text that is not a progress list is
    // logged once and ignored.
    void LoadProgress();
};

// Stored form: {"unitProgressList":[{"unitId":5,"level":1,"experienceTotal":2,"talentScoreUsed":0}]}
ENGINE_JSON_FIELDS(UnitProgressManager, unitProgressList)

} // namespace GAME::Units
