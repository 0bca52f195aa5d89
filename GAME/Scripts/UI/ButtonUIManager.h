// The lose pop-up's way back to the menu, which restarts the level from its first wave.
#pragma once

#include "Engine/Core/Component.h"
#include "Tessera/Scripts/ComponentInjection/ComponentInjectAttribute.h"

namespace GAME::Player {
class PlayerArmyManager;
}
namespace GAME::Waves {
class WaveManager;
}

namespace GAME::UI {

class ButtonUIManager : public Engine::Behaviour {
public:
    // Button of the lose pop-up: deletes the army file, resets the wave index, loads the menu.
    void LoseBackToMenu();

private:
    Tessera::ComponentInjection::ComponentInject<Player::PlayerArmyManager> _playerArmyManager;
    Tessera::ComponentInjection::ComponentInject<Waves::WaveManager> _waveManager;
};

} // namespace GAME::UI
