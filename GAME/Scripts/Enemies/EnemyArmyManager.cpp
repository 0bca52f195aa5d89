// The enemy roster.
#include "GAME/Scripts/Enemies/EnemyArmyManager.h"

#include <algorithm>

#include "Engine/Core/Runtime.h"
#include "Engine/Random/Random.h"
#include "GAME/Scripts/Player/PlayerArmyManager.h"
#include "GAME/Scripts/Units/UnitBase.h"
#include "GAME/Scripts/Units/UnitCombat.h"

namespace GAME::Enemies {

// Keeps the wave as handles, so loops and random draws must allow for one that no longer resolves.
// A death passes from here to the player's roster, whose units then choose again, while
// StartBattle gives each enemy its first target from that roster.
void EnemyArmyManager::SetEnemies(std::vector<Engine::Handle<Units::UnitBase>> list) {
    _enemies.clear();
    _enemies = std::move(list);
}

Units::UnitBase* EnemyArmyManager::GetUnit() {
    if (_enemies.empty()) return nullptr;
    return _enemies[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(_enemies.size())))].get();
}

void EnemyArmyManager::KillEnemy(Units::UnitBase* enemy) {
    auto it = std::find(_enemies.begin(), _enemies.end(), enemy);
    // Erasing comes before the count and the re-targeting, so the dying enemy, whose object lasts
    // another 1.5 s, is in neither. One not listed still raises the event.
    if (it != _enemies.end()) _enemies.erase(it);
    OnEnemyArmyCounter.Invoke(static_cast<int>(_enemies.size()));
    runtime().Destroy(enemy->gameObject(), 1.5f);
    _playerArmyManager->CheckArmyTargets();
}

void EnemyArmyManager::CheckArmyTargets() {
    for (std::size_t i = 0; i < _enemies.size(); ++i) {
        Units::FetchAheadForTargeting(_enemies, i);
        if (Units::UnitBase* unit = _enemies[i].get()) unit->FindNewTarget();
    }
}

void EnemyArmyManager::StartBattle() {
    for (std::size_t i = 0; i < _enemies.size(); ++i)
        if (Units::UnitBase* unit = _enemies[i].get()) unit->combat->SetTarget(_playerArmyManager->GetUnit());
}

} // namespace GAME::Enemies
