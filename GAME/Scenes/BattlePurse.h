// Stands in for the coin puzzle that earns a visit's battle coins: shortly after the scene
// starts it shows the puzzle's final pop-up with a purse for the player level, and its Take
// button pays the purse into the light currency and opens the shop, as closing the puzzle does.
#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Tessera/Scripts/ComponentInjection/ComponentInjectAttribute.h"

namespace Engine {
class Text;
}
namespace GAME::Basic {
class PlayerData;
class Wallet;
} // namespace GAME::Basic
namespace GAME::UI::Popups {
class PopupManager;
}

namespace GAME::Scenes {

class BattlePurse : public Engine::Behaviour {
public:
    float delay = 1.5f;                      // game seconds after the start
    Engine::Handle<Engine::Text> amountText; // on the pop-up

    int coins() const { return _coins; }
    // Button: pays once, closes the pop-up, opens the shop.
    void Take();

protected:
    void Start() override;

private:
    Engine::Routine Offer();

    Tessera::ComponentInjection::ComponentInject<Basic::Wallet> _wallet;
    Tessera::ComponentInjection::ComponentInject<Basic::PlayerData> _playerData;
    Tessera::ComponentInjection::ComponentInject<UI::Popups::PopupManager> _popupManager;
    int _coins = 0;
    bool _taken = false;
};

} // namespace GAME::Scenes
