// The unit shop.
#include "GAME/Scripts/Shop/ShopManager.h"

#include "GAME/Scripts/Audio/AudioManager.h"
#include "GAME/Scripts/Basic/Wallet.h"
#include "GAME/Scripts/Player/PlayerArmyManager.h"
#include "GAME/Scripts/Shop/ShopItem.h"
#include "GAME/Scripts/UI/Popups/PopupManager.h"
#include "GAME/Scripts/Units/UnitsData/UnitDefinition.h"

namespace GAME::Shop {

// Keeps the wallet, the army and the offers' overlays in step. A purchase checks the money, places
// the unit and then pays; an undo removes the unit first and refunds only if one came back. Both
// end by refreshing the offers, since the money has changed.
void ShopManager::AddUnit(Units::UnitType unitType, int price) {
    if (_wallet->GetLightCurrency() < price) return;
    // Placed before it is paid for: a unit that finds no free position costs nothing.
    if (!_playerArmyManager->SpawnUnit(unitType)) return;
    _wallet->AddLightCurrency(-price);
    _audioManager->PlayLongSound(Audio::SoundClip::AddUnit, Audio::AudioManager::AudioSpace::General);
    CheckAvailableItem();
}

void ShopManager::CheckAvailableItem() {
    const int money = _wallet->GetLightCurrency();
    for (const Engine::Handle<ShopItem>& item : shopItems)
        if (ShopItem* offer = item.get()) offer->CheckAvailable(money);
}

void ShopManager::UndoUnit() {
    const Units::UnitsData::UnitDefinition* definition = _playerArmyManager->RemoveUnit();
    if (!definition) return;
    // The refund is the definition's price, not a remembered payment. ShopItem charges that same
    // price, so 100 less 30 leaves 70 and undo restores 100.
    _wallet->AddLightCurrency(definition->price);
    CheckAvailableItem();
}

void ShopManager::BuyUnits() {
    _popupManager->CloseWarriorShopPopup();
    _playerArmyManager->ReadyToBattle();
}

} // namespace GAME::Shop
