// Shows and hides the battle scene's pop-ups: the start-of-game and start-battle pop-ups, the
// shop, the win, final-win and lose pop-ups, the mini-game's final pop-up and a loading pop-up.
#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "GAME/Scripts/UI/Popups/PopupType.h"
#include "Tessera/Scripts/ComponentInjection/ComponentInjectAttribute.h"

namespace Engine {
class GameObject;
}
namespace GAME::Shop {
class ShopManager;
}

namespace GAME::UI::Popups {

// Showing a pop-up activates its object and hiding deactivates it; a pop-up that is not set is
// skipped.
class PopupManager : public Engine::Behaviour {
public:
    Engine::Handle<Engine::GameObject> startBattlePopup;
    Engine::Handle<Engine::GameObject> winPopup;
    Engine::Handle<Engine::GameObject> losePopup;
    Engine::Handle<Engine::GameObject> warriorShopPopup;
    Engine::Handle<Engine::GameObject> miniGameFinalPopup;
    Engine::Handle<Engine::GameObject> finalWinPopup;
    Engine::Handle<Engine::GameObject> loadingPopup;
    Engine::Handle<Engine::GameObject> loadingPopupStartGame;

    // Shows one pop-up and hides none; opening the shop refreshes its offers. A value outside
    // the enumeration shows nothing.
    void ShowPopup(PopupType popupType);
    void CloseStartBattlePopup();
    // Hides the shop and shows the start-battle pop-up.
    void CloseWarriorShopPopup();
    // Hides the mini-game's final pop-up.
    void ClosePopup();

protected:
    // Shows the start-of-game pop-up and hides the shop.
    void Start() override;

private:
    Tessera::ComponentInjection::ComponentInject<Shop::ShopManager> _shopManager;
};

} // namespace GAME::UI::Popups
