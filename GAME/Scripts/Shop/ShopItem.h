// One offer of the unit shop: a button that buys one unit of a kind for its price.
#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "GAME/Scripts/Units/UnitType.h"
#include "Tessera/Scripts/ComponentInjection/ComponentInjectAttribute.h"

namespace Engine {
class GameObject;
class Text;
} // namespace Engine
namespace GAME::Audio {
class AudioManager;
}
namespace GAME::Scripts::Units {
class PlayerUnitData;
}

namespace GAME::Shop {

class ShopManager;

class ShopItem : public Engine::Behaviour {
public:
    Units::UnitType unitType = Units::UnitType::WarriorLight;
    Engine::Handle<Engine::GameObject> blockWrapper; // shown while the offer cannot be paid
    Engine::Handle<Engine::Text> titleText;          // authored in the scene
    Engine::Handle<Engine::Text> priceText;

    int price() const { return _price; }

    // Blocks the offer when moneyValue < price, and logs "PRICE -<money>|||<price>".
    void CheckAvailable(int moneyValue);
    // The offer's button: the AddUnit sound, then the purchase.
    void AddUnit();

protected:
    // Takes the price from the kind's definition in the player's catalogue and shows it.
    void Awake() override;

private:
    Tessera::ComponentInjection::ComponentInject<Audio::AudioManager> _audioManager;
    Tessera::ComponentInjection::ComponentInject<Scripts::Units::PlayerUnitData> _playerUnitData;
    Tessera::ComponentInjection::ComponentInject<ShopManager> _shopManager;
    int _price = 0; // light currency
};

} // namespace GAME::Shop
