// The battle's start and end: the fight button starts both armies; the first roster to reach
// zero decides the wave (win, final win or loss), with its pop-up, the wallet and the army file.
#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Events/Event.h"
#include "Tessera/Scripts/ComponentInjection/ComponentInjectAttribute.h"

namespace GAME::Audio {
class AudioManager;
}
namespace GAME::Basic {
class Wallet;
}
namespace GAME::Enemies {
class EnemyArmyManager;
}
namespace GAME::Player {
class PlayerArmyManager;
}
namespace GAME::UI::Popups {
class PopupManager;
}
namespace GAME::Waves {
class WaveManager;
}

namespace GAME::Battle {

class BattleController : public Engine::Behaviour {
public:
    bool isGameStarted = false; // set when the fight starts

    // Button of the start-battle pop-up.
    void StartBattle();
    // An enemy died; `count` enemies are left.
    void CheckEnemyArmy(int count);
    // A player unit died; `count` are left.
    void CheckPlayerArmy(int count);

protected:
    // Listens to both rosters' counters while enabled.
    void OnEnable() override;
    void OnDisable() override;

private:
    Tessera::ComponentInjection::ComponentInject<Basic::Wallet> _wallet;
    Tessera::ComponentInjection::ComponentInject<Audio::AudioManager> _audioManager;
    Tessera::ComponentInjection::ComponentInject<Waves::WaveManager> _waveManager;
    Tessera::ComponentInjection::ComponentInject<Player::PlayerArmyManager> _playerArmyManager;
    Tessera::ComponentInjection::ComponentInject<Enemies::EnemyArmyManager> _enemyArmyManager;
    Tessera::ComponentInjection::ComponentInject<UI::Popups::PopupManager> _popupManager;
    Engine::ListenerId _playerListener = 0, _enemyListener = 0;
};

} // namespace GAME::Battle
