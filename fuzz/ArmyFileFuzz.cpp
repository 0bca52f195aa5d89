// Fuzzes the army save file's reader (savedArmy.json) on any text: a file it takes holds unit kinds
// only, and what the game writes of them reads back the same.
#include "Engine/Storage/JsonUtility.h"
#include "GAME/Scripts/Player/ArmySaveWrapper.h"
#include "GAME/Scripts/Player/PlayerArmyManager.h"
#include "fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using GAME::Player::PlayerArmyManager;
    const PlayerArmyManager::SavedArmy saved = PlayerArmyManager::ReadSaveFile(Fuzz::Text(data, size));
    if (!saved.problem.empty()) {
        Fuzz::Check(saved.units.empty(), "a file that cannot be used places no unit");
        return 0;
    }
    for (const GAME::Player::UnitSaveData& unit : saved.units)
        Fuzz::Check(GAME::Units::IsUnitType(static_cast<int>(unit.Type)), "only unit kinds are placed");
    const std::string written = Engine::JsonUtility::ToJson(GAME::Player::ArmySaveWrapper{saved.units}, true);
    const PlayerArmyManager::SavedArmy again = PlayerArmyManager::ReadSaveFile(written);
    Fuzz::Check(again.problem.empty() && again.units.size() == saved.units.size(), "the written army reads back");
    for (std::size_t i = 0; i < saved.units.size(); ++i) Fuzz::Check(again.units[i].Type == saved.units[i].Type, "unit for unit");
    return 0;
}
