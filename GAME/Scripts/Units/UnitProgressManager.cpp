// Unit progress: lookup, load and save.
#include "GAME/Scripts/Units/UnitProgressManager.h"

#include "Engine/Debug/Log.h"
#include "Engine/Storage/PlayerPrefs.h"
#include "GAME/Scripts/Units/UnitsData/UnitDefinition.h"

namespace GAME::Units {

// Holds upgrade records in memory and copies the whole list to and from PlayerPrefs as JSON.
// Lookup is a linear scan by the kind's number, and a miss appends a record with level 1 and no
// upgrades.
UnitProgressData& UnitProgressManager::GetProgressFor(const UnitsData::UnitDefinition& definition) {
    const int id = static_cast<int>(definition.unitType);
    for (UnitProgressData& record : unitProgressList)
        if (record.unitId == id) return record;
    unitProgressList.emplace_back(id);
    return unitProgressList.back();
}

void UnitProgressManager::SaveProgress() {
    Engine::PlayerPrefs::SetString(kStoreKey, Engine::JsonUtility::ToJson(*this));
    Engine::PlayerPrefs::Save();
}

void UnitProgressManager::LoadProgress() {
    if (!Engine::PlayerPrefs::HasKey(kStoreKey)) return;
    // Parsing fills a temporary, so text that fails halfway cannot leave the live list partly
    // overwritten; the list is moved across only after success.
    UnitProgressManager stored;
    try {
        Engine::JsonUtility::FromJsonOverwrite(Engine::PlayerPrefs::GetString(kStoreKey), stored);
    } catch (const Engine::JsonError& e) {
        Engine::Debug::LogError(std::string("unit progress ignored: ") + e.what());
        return;
    }
    unitProgressList = std::move(stored.unitProgressList);
}

} // namespace GAME::Units
