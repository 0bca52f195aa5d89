// The unit shop of the battle scene: buys units with light currency, placing each at once,
// takes the last one back for a full refund, and closes into the start-battle pop-up.
#pragma once

#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "GAME/Scripts/Units/UnitType.h"
#include "Tessera/Scripts/ComponentInjection/ComponentInjectAttribute.h"

namespace GAME::Audio {
class AudioManager;
}
namespace GAME::Basic {
class Wallet;
}
namespace GAME::Player {
class PlayerArmyManager;
}
namespace GAME::UI::Popups {
class PopupManager;
}

namespace GAME::Shop {

class ShopItem;

// The shop keeps no record of its own: the units bought, held by the player's army manager,
// are the record, and undo walks back through them.
class ShopManager : public Engine::Behaviour {
public:
    std::vector<Engine::Handle<ShopItem>> shopItems; // in display order

    // The purchase: nothing happens when the light currency is short of the price or no
    // battle position is free (the money is taken only once the unit stands on the field).
    void AddUnit(Units::UnitType unitType, int price);
    // Refreshes every offer's overlay from the current light currency.
    void CheckAvailableItem();
    // Button: takes back the unit bought last and refunds its price; nothing when none is left.
    void UndoUnit();
    // Button: closes the shop into the start-battle pop-up and readies the army.
    void BuyUnits();
    // Has no effect.
    void DeleAllUnits() {}

protected:
    void Start() override { CheckAvailableItem(); }

private:
    Tessera::ComponentInjection::ComponentInject<Audio::AudioManager> _audioManager;
    Tessera::ComponentInjection::ComponentInject<Basic::Wallet> _wallet;
    Tessera::ComponentInjection::ComponentInject<Player::PlayerArmyManager> _playerArmyManager;
    Tessera::ComponentInjection::ComponentInject<UI::Popups::PopupManager> _popupManager;
};

} // namespace GAME::Shop
