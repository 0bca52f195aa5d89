// The battle's state on the top bar: the units still standing on each side, and the player's
// level; the wave and the currencies have views of their own (WaveView, CurrencyView).
#pragma once

#include <array>
#include <cstddef>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Tessera/Scripts/ComponentInjection/ComponentInjectAttribute.h"

namespace Engine {
class Text;
}
namespace GAME::Basic {
class PlayerData;
}
namespace GAME::Enemies {
class EnemyArmyManager;
}
namespace GAME::Player {
class PlayerArmyManager;
}

namespace GAME::Scenes {

class BattleHud : public Engine::Behaviour {
public:
    Engine::Handle<Engine::Text> playerCount; // units of the player's side standing
    Engine::Handle<Engine::Text> enemyCount;  // enemies standing
    Engine::Handle<Engine::Text> levelText;   // the player's level; left as it is without PlayerData

    // The player's units standing: the roster, the units bought in this scene and the hero,
    // each once (before the battle the roster holds only the saved units).
    [[nodiscard]] int PlayersStanding() const;
    [[nodiscard]] int EnemiesStanding() const;

protected:
    void Start() override;
    // Counts again when a roster changes (a unit bought, a unit fallen); texts change only with
    // the counts.
    void LateUpdate() override;

private:
    Tessera::ComponentInjection::ComponentInject<Basic::PlayerData> _playerData;
    Tessera::ComponentInjection::ComponentInject<Player::PlayerArmyManager> _playerArmyManager;
    Tessera::ComponentInjection::ComponentInject<Enemies::EnemyArmyManager> _enemyArmyManager;
    int _players = -1, _enemies = -1;
    std::array<std::size_t, 4> _sizes{}; // the rosters' sizes when last counted, and the hero standing
};

} // namespace GAME::Scenes
