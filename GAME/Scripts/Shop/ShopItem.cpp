// A shop offer.
#include "GAME/Scripts/Shop/ShopItem.h"

#include <stdexcept>
#include <string>

#include "Engine/Core/GameObject.h"
#include "Engine/Debug/Log.h"
#include "Engine/UI/Text.h"
#include "GAME/Scripts/Audio/AudioManager.h"
#include "GAME/Scripts/Shop/ShopManager.h"
#include "GAME/Scripts/Units/UnitData.h"

namespace GAME::Shop {

// Reads the kind's price from the player's catalogue once and uses that stored copy for the label,
// the overlay and the purchase handed to the shop manager. Awake has to come first, as the price
// is 0 until then; a kind the catalogue lacks throws before any label is written.
void ShopItem::Awake() {
    const auto* definition = _playerUnitData->GetUnitDefinition(unitType);
    if (!definition)
        throw std::runtime_error("the shop offers " + std::string(Units::UnitTypeName(unitType)) +
                                 ", which the player's catalogue does not hold");
    _price = definition->price;
    if (Engine::Text* text = priceText.get()) text->SetText(std::to_string(_price));
}

void ShopItem::CheckAvailable(int moneyValue) {
    // Exactly the price is enough: at a price of 50, 49 blocks the offer and 50 opens it.
    if (Engine::GameObject* block = blockWrapper.get()) block->SetActive(moneyValue < _price);
    Engine::Debug::Log("PRICE -" + std::to_string(moneyValue) + "|||" + std::to_string(_price));
}

void ShopItem::AddUnit() {
    _audioManager->PlayLongSound(Audio::SoundClip::AddUnit, Audio::AudioManager::AudioSpace::General);
    _shopManager->AddUnit(unitType, _price);
}

} // namespace GAME::Shop
