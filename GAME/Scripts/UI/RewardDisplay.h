// The reward panel of the final-win pop-up: shows the level's reward and pays it in.
#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Tessera/Scripts/ComponentInjection/ComponentInjectAttribute.h"

namespace Engine {
class Text;
}
namespace GAME::Basic {
class Wallet;
}
namespace GAME::Waves {
class WaveManager;
}

namespace GAME::UI {

class RewardDisplay : public Engine::Behaviour {
public:
    Engine::Handle<Engine::Text> goldText; // optional: the soft-money reward
    Engine::Handle<Engine::Text> gemsText; // optional: the hard-money reward

    // Shows the two amounts as plain numbers and keeps them for the collect button.
    void UpdateRewards(int softAmount, int hardAmount);
    // Button of the final-win pop-up: pays the amounts last shown, soft money first, and goes
    // on to the next level.
    void CollectButton();

private:
    Tessera::ComponentInjection::ComponentInject<Basic::Wallet> _wallet;
    Tessera::ComponentInjection::ComponentInject<Waves::WaveManager> _waveManager;
    int _softCurrency = 0;
    int _hardCurrency = 0;
};

} // namespace GAME::UI
