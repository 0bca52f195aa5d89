// The player's army: roster, placement and the army save file.
#include "GAME/Scripts/Player/PlayerArmyManager.h"

#include <algorithm>

#include "Engine/Core/Application.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Debug/Log.h"
#include "Engine/Random/Random.h"
#include "Engine/Storage/Files.h"
#include "Engine/Storage/JsonUtility.h"
#include "GAME/Scripts/Basic/GameBalance.h"
#include "GAME/Scripts/Enemies/EnemyArmyManager.h"
#include "GAME/Scripts/Player/ArmySaveWrapper.h"
#include "GAME/Scripts/Player/PlayerSpawnPoints.h"
#include "GAME/Scripts/Units/UnitBase.h"
#include "GAME/Scripts/Units/UnitCombat.h"
#include "GAME/Scripts/Units/UnitData.h"
#include "GAME/Scripts/Units/UnitMovement.h"
#include "GAME/Scripts/Units/UnitProgressManager.h"
#include "GAME/Scripts/Units/Warrior.h"

namespace GAME::Player {

using Units::UnitBase;

// Keeps two lists: the roster that fights and the units bought in this scene. At start the army
// file is checked, its units are placed and join the roster, and the roster is sent to the battle
// positions. Bought units stay in their own list until ReadyToBattle rebuilds the roster from the
// scene, so that call must come before StartBattle or SaveArmy for them to count. Deaths shrink
// the roster, and SaveArmy writes what is left of it.
std::filesystem::path PlayerArmyManager::SaveFilePath() {
    std::filesystem::path folder = Engine::Application::persistentDataPath();
    return folder.empty() ? folder : folder / kSaveFileName; // no data folder: no army file
}

UnitBase* PlayerArmyManager::GetUnit() {
    if (_playerArmies.empty()) return nullptr;
    // The upper bound is exclusive, so a roster of 3 gives index 0, 1 or 2. The result is also
    // null when the chosen handle's unit is gone.
    return _playerArmies[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(_playerArmies.size())))].get();
}

void PlayerArmyManager::KillUnit(UnitBase* unit) {
    // Removed before the re-targeting below, so GetUnit can no longer hand out the dying unit
    // during its last 2.5 s. A unit that is not on the roster leaves it unchanged, yet the event
    // is still raised and the unit destroyed.
    auto it = std::find(_playerArmies.begin(), _playerArmies.end(), unit);
    if (it != _playerArmies.end()) _playerArmies.erase(it);
    OnPlayerArmyCounter.Invoke(static_cast<int>(_playerArmies.size()));
    runtime().Destroy(unit->gameObject(), 2.5f);
    CheckArmyTargets();
    _enemyArmyManager->CheckArmyTargets();
}

void PlayerArmyManager::CheckArmyTargets() {
    for (std::size_t i = 0; i < _playerArmies.size(); ++i) {
        Units::FetchAheadForTargeting(_playerArmies, i);
        if (UnitBase* unit = _playerArmies[i].get()) unit->FindNewTarget();
    }
}

void PlayerArmyManager::StartBattle() {
    for (std::size_t i = 0; i < _playerArmies.size(); ++i)
        if (UnitBase* unit = _playerArmies[i].get()) unit->combat->SetTarget(_enemyArmyManager->GetUnit());
}

void PlayerArmyManager::MoveArmyToPoint() {
    Scripts::Player::PlayerSpawnPoints* points = playerSpawnPoints.get();
    if (!points) return;
    if (UnitBase* hero = playerHeroUnitBase.get(); hero && points->heroPoint)
        hero->movement->MoveTo(points->heroPoint->position());
    // Unit i walks to point i, and the shorter list ends the loop: with 6 units and 4 points the
    // last two get no order.
    for (std::size_t i = 0; i < _playerArmies.size() && i < points->spawnPoints.size(); ++i) {
        UnitBase* unit = _playerArmies[i].get();
        Engine::Transform* point = points->spawnPoints[i].get();
        if (unit && point) unit->movement->MoveTo(point->position());
    }
}

Engine::GameObject* PlayerArmyManager::Place(Units::UnitType unitType, Scripts::Player::PlayerSpawnPoints* points,
                                             std::size_t index) {
    const auto* definition = _playerUnitData->GetUnitDefinition(unitType);
    if (!definition || !definition->unitPrefab || !points || index >= points->spawnPoints.size()) return nullptr;
    Engine::Transform* point = points->spawnPoints[index].get();
    if (!point) return nullptr;
    return &runtime().Instantiate(definition->unitPrefab, point->position(), point->localRotation());
}

bool PlayerArmyManager::LoadSpawnUnit(Units::UnitType unitType) {
    // The roster size is the index of the next start point, as each unit placed adds one entry:
    // the third unit uses index 2. A failed placement adds none.
    Engine::GameObject* unit = Place(unitType, playerStartSpawnPoints.get(), _playerArmies.size());
    if (!unit) return false;
    _playerArmies.emplace_back(unit->GetComponent<UnitBase>());
    return true;
}

bool PlayerArmyManager::SpawnUnit(Units::UnitType unitType) {
    // Bought units follow the roster: 3 units on it and 2 bought give index 5, the sixth position.
    Engine::GameObject* unit = Place(unitType, playerSpawnPoints.get(), _playerArmies.size() + _spawnedUnits.size());
    if (!unit) return false;
    _spawnedUnits.emplace_back(unit->GetComponent<UnitBase>());
    return true;
}

const Units::UnitsData::UnitDefinition* PlayerArmyManager::RemoveUnit() {
    while (!_spawnedUnits.empty() && !_spawnedUnits.back()) _spawnedUnits.pop_back(); // gone already
    if (_spawnedUnits.empty()) return nullptr;
    UnitBase* last = _spawnedUnits.back().get();
    // Looked up while the unit is still at hand, before it is destroyed and dropped from the list.
    const auto* definition = _playerUnitData->GetUnitDefinition(last->unitType);
    runtime().Destroy(last->gameObject());
    _spawnedUnits.pop_back();
    return definition;
}

PlayerArmyManager::SavedArmy PlayerArmyManager::ReadSaveFile(std::string_view text) {
    SavedArmy saved;
    ArmySaveWrapper wrapper;
    try {
        Engine::JsonUtility::FromJsonOverwrite(text, wrapper);
    } catch (const Engine::JsonError& e) {
        saved.problem = e.what();
        return saved;
    }
    for (const UnitSaveData& record : wrapper.units) {
        const int kind = static_cast<int>(record.Type);
        // The number is checked before any record is used as a unit kind, and one unknown kind
        // rejects the whole file.
        if (!Units::IsUnitType(kind)) {
            saved.problem = "it names the unknown unit kind " + std::to_string(kind);
            return saved;
        }
    }
    // Filled only once every record has passed, so a result with a problem carries no units.
    saved.units = std::move(wrapper.units);
    return saved;
}

void PlayerArmyManager::LoadWarriors() {
    const std::filesystem::path path = SaveFilePath();
    if (!Engine::Files::Exists(path)) {
        Engine::Debug::Log("------ФАЙЛА НЕТ-----");
    } else if (auto text = Engine::Files::ReadAllText(path)) {
        // A damaged file places nothing and the scene goes on: it is checked whole first.
        SavedArmy saved = ReadSaveFile(*text);
        // A reference, so the catalogue check below adds to the same verdict; the first problem
        // found is the one kept.
        std::string& problem = saved.problem;
        for (const UnitSaveData& record : saved.units)
            if (problem.empty() && !_playerUnitData->GetUnitDefinition(record.Type))
                problem = "it names the unknown unit kind " + std::to_string(static_cast<int>(record.Type));
        if (!problem.empty()) {
            Engine::Debug::LogError("army save file " + path.string() + " ignored: " + problem);
        } else {
            std::size_t placed = 0;
            // Placement can fall short without failing the load: 6 saved units and 4 start points
            // place 4 and log a warning.
            for (const UnitSaveData& record : saved.units) placed += LoadSpawnUnit(record.Type) ? 1 : 0;
            if (placed < saved.units.size())
                Engine::Debug::LogWarning("army save file holds " + std::to_string(saved.units.size()) +
                                          " units but only " + std::to_string(placed) + " start points");
        }
    } else {
        Engine::Debug::LogError("army save file " + path.string() + " cannot be read");
    }
    // Runs whatever became of the file, so the hero is sent to its point even with no saved units.
    MoveArmyToPoint();
}

void PlayerArmyManager::InitWarriors() {
    _playerArmies.clear();
    for (Units::Warrior* warrior : runtime().FindObjectsOfType<Units::Warrior>()) {
        _playerArmies.emplace_back(warrior);
        const auto* definition = _playerUnitData->GetUnitDefinition(warrior->unitType);
        if (!definition) continue; // every fielded kind is in the player's catalogue
        _currentUnitProgress = _unitProgressManager->GetProgressFor(*definition);
        const int xp = _currentUnitProgress.experienceTotal;
        // Health and damage are worked out from the base values and the experience total; attack
        // speed and range come unchanged from the definition.
        warrior->Init(GameBalance::GetUnitHp(definition->baseHP, xp), GameBalance::GetUnitDamage(definition->damage, xp),
                      definition->attackSpeed, definition->rangeAttack, xp, nullptr);
    }
}

void PlayerArmyManager::SaveArmy() {
    if (SaveFilePath().empty()) return;
    ArmySaveWrapper wrapper;
    // Handles whose unit is gone test false and are skipped, and the hero stays out because the
    // scene places it.
    for (const auto& unit : _playerArmies)
        if (unit && unit->unitType != Units::UnitType::Hero) wrapper.units.push_back(UnitSaveData{unit->unitType});
    Engine::Files::WriteAllText(SaveFilePath(), Engine::JsonUtility::ToJson(wrapper, true));
}

void PlayerArmyManager::DeleteSaves() {
    if (Engine::Files::Exists(SaveFilePath())) Engine::Files::Delete(SaveFilePath());
}

} // namespace GAME::Player
