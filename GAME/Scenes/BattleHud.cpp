// The battle's counters on the top bar.
#include "GAME/Scenes/BattleHud.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "Engine/Core/GameObject.h"
#include "Engine/UI/Text.h"
#include "GAME/Scenes/StandingUnits.h"
#include "GAME/Scripts/Basic/PlayerData.h"
#include "GAME/Scripts/Enemies/EnemyArmyManager.h"
#include "GAME/Scripts/Player/PlayerArmyManager.h"
#include "GAME/Scripts/Units/UnitBase.h"

namespace GAME::Scenes {
namespace {

void Show(const Engine::Handle<Engine::Text>& label, int value) {
    if (Engine::Text* text = label.get()) text->SetText(std::to_string(value));
}

} // namespace

int BattleHud::PlayersStanding() const {
    const Player::PlayerArmyManager* army = _playerArmyManager.get();
    if (!army) return 0;
    thread_local std::vector<const Units::UnitBase*> units; // reused: counted every frame
    units.clear();
    auto take = [](const Engine::Handle<Units::UnitBase>& unit) {
        if (IsStanding(unit.get())) units.push_back(unit.get());
    };
    for (const auto& unit : army->playerArmies()) take(unit);
    for (const auto& unit : army->spawnedUnits()) take(unit);
    take(army->playerHeroUnitBase);
    std::sort(units.begin(), units.end());
    return static_cast<int>(std::unique(units.begin(), units.end()) - units.begin());
}

int BattleHud::EnemiesStanding() const {
    const Enemies::EnemyArmyManager* enemies = _enemyArmyManager.get();
    if (!enemies) return 0;
    return static_cast<int>(std::count_if(enemies->enemies().begin(), enemies->enemies().end(),
                                          [](const auto& unit) { return IsStanding(unit.get()); }));
}

void BattleHud::Start() {
    if (const Basic::PlayerData* data = _playerData.get()) Show(levelText, data->GetLevel());
}

void BattleHud::LateUpdate() {
    // The counts change only when a roster does (a death, a purchase, the roster rebuilt) or the
    // hero falls, so most frames cost a few size checks.
    const Player::PlayerArmyManager* army = _playerArmyManager.get();
    const Enemies::EnemyArmyManager* foes = _enemyArmyManager.get();
    const std::array<std::size_t, 4> sizes{army ? army->playerArmies().size() : 0, army ? army->spawnedUnits().size() : 0,
                                           foes ? foes->enemies().size() : 0,
                                           army && IsStanding(army->playerHeroUnitBase.get()) ? 1u : 0u};
    if (sizes == _sizes && _players >= 0) return;
    _sizes = sizes;
    const int players = PlayersStanding(), enemies = EnemiesStanding();
    if (players != _players) Show(playerCount, players);
    if (enemies != _enemies) Show(enemyCount, enemies);
    _players = players;
    _enemies = enemies;
}

} // namespace GAME::Scenes
