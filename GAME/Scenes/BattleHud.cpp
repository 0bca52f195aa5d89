// The battle's counters on the top bar.
#include "GAME/Scenes/BattleHud.h"

#include <algorithm>
#include <array>
#include <cstdint>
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

// How many of `units` (none null) are distinct, through a table of twice their number with open
// addressing: sorting the thousands of a battle cost more than the rest of the count.
int CountDistinct(const std::vector<const Units::UnitBase*>& units) {
    thread_local std::vector<const Units::UnitBase*> table; // reused: counted after every death
    int bits = 4;
    while ((std::size_t{1} << bits) < units.size() * 2) ++bits;
    table.assign(std::size_t{1} << bits, nullptr);
    const std::size_t mask = table.size() - 1;
    int distinct = 0;
    for (const Units::UnitBase* unit : units) {
        // Fibonacci hashing: the high bits of the product, as objects' low bits are all alike.
        const std::uint64_t product = reinterpret_cast<std::uintptr_t>(unit) * 11400714819323198485ull;
        std::size_t slot = static_cast<std::size_t>(product >> (64 - bits));
        while (table[slot] && table[slot] != unit) slot = (slot + 1) & mask;
        if (!table[slot]) {
            table[slot] = unit;
            ++distinct;
        }
    }
    return distinct;
}

} // namespace

int BattleHud::PlayersStanding() const {
    const Player::PlayerArmyManager* army = _playerArmyManager.get();
    if (!army) return 0;
    thread_local std::vector<const Units::UnitBase*> units; // reused: counted after every death
    units.clear();
    CollectStanding(army->playerArmies(), units);
    CollectStanding(army->spawnedUnits(), units);
    if (IsStanding(army->playerHeroUnitBase.get())) units.push_back(army->playerHeroUnitBase.get());
    return CountDistinct(units);
}

int BattleHud::EnemiesStanding() const {
    const Enemies::EnemyArmyManager* enemies = _enemyArmyManager.get();
    if (!enemies) return 0;
    thread_local std::vector<const Units::UnitBase*> units;
    units.clear();
    CollectStanding(enemies->enemies(), units);
    return static_cast<int>(units.size());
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
