// The player's army: the roster that fights, the units bought in this scene, and the army save
// file that carries the survivors from wave to wave.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Events/Event.h"
#include "GAME/Scripts/Player/UnitSaveData.h"
#include "GAME/Scripts/Units/UnitProgressData.h"
#include "GAME/Scripts/Units/UnitType.h"
#include "Tessera/Scripts/ComponentInjection/ComponentInjectAttribute.h"

namespace GAME::Enemies {
class EnemyArmyManager;
}
namespace GAME::Scripts::Player {
class PlayerSpawnPoints;
}
namespace GAME::Scripts::Units {
class PlayerUnitData;
}
namespace GAME::Units {
class UnitBase;
class UnitProgressManager;
} // namespace GAME::Units
namespace GAME::Units::UnitsData {
struct UnitDefinition;
}

namespace GAME::Player {

class PlayerArmyManager : public Engine::Behaviour {
public:
    static constexpr const char* kSaveFileName = "savedArmy.json";

    // Raised with the number of player units left after each death.
    Engine::Event<int> OnPlayerArmyCounter;
    Engine::Handle<Units::UnitBase> playerHeroUnitBase;                // placed in the scene
    Engine::Handle<Scripts::Player::PlayerSpawnPoints> playerStartSpawnPoints; // where saved units appear
    Engine::Handle<Scripts::Player::PlayerSpawnPoints> playerSpawnPoints;      // battle positions

    // --- Fighting.
    // A uniformly random unit of the roster, or null when it is empty.
    Units::UnitBase* GetUnit();
    // Out of the roster, counted, destroyed 2.5 s later; both armies re-target.
    void KillUnit(Units::UnitBase* unit);
    void CheckArmyTargets();
    void StartBattle();
    // Rebuilds the roster from every player unit in the scene with its battle values.
    void ReadyToBattle() { InitWarriors(); }

    // --- Placement and the army file.
    // Places one saved unit at the next start point; false when none is left.
    bool LoadSpawnUnit(Units::UnitType unitType);
    // Places one bought unit at the next free battle position; false (placing nothing) when the
    // kind is not in the catalogue or no position is left.
    bool SpawnUnit(Units::UnitType unitType);
    // Takes back the last unit bought in this scene: its definition, or null when none is left.
    const Units::UnitsData::UnitDefinition* RemoveUnit();
    // Writes the roster without the hero, in roster order, indented, replacing the file.
    void SaveArmy();
    void DeleteSaves();

    // "savedArmy.json" in the persistent-data folder; empty when the runtime has no such folder.
    static std::filesystem::path SaveFilePath();
    // What the text of an army file holds: its units in roster order, or why it cannot be used
    // (not JSON, not the record, a number that is no unit kind). Whether the catalogue offers
    // each kind is the loader's check.
    struct SavedArmy {
        std::vector<UnitSaveData> units;
        std::string problem; // empty when the units can be placed
    };
    [[nodiscard]] static SavedArmy ReadSaveFile(std::string_view text);
    const std::vector<Engine::Handle<Units::UnitBase>>& playerArmies() const { return _playerArmies; }
    const std::vector<Engine::Handle<Units::UnitBase>>& spawnedUnits() const { return _spawnedUnits; }

protected:
    void Start() override { LoadWarriors(); }

private:
    void LoadWarriors();
    void MoveArmyToPoint();
    void InitWarriors();
    Engine::GameObject* Place(Units::UnitType unitType, Scripts::Player::PlayerSpawnPoints* points, std::size_t index);

    Tessera::ComponentInjection::ComponentInject<Scripts::Units::PlayerUnitData> _playerUnitData;
    Tessera::ComponentInjection::ComponentInject<Enemies::EnemyArmyManager> _enemyArmyManager;
    Tessera::ComponentInjection::ComponentInject<Units::UnitProgressManager> _unitProgressManager;
    std::vector<Engine::Handle<Units::UnitBase>> _playerArmies; // the fighting roster
    std::vector<Engine::Handle<Units::UnitBase>> _spawnedUnits; // bought in this scene, in buying order
    std::vector<int> _savedWarriorsID;                          // not read or filled by the logic
    UnitProgressData _currentUnitProgress;                      // scratch: the record being applied
};

} // namespace GAME::Player
