// One card of the warriors list: the kind's name, locked until the hero's level reaches the
// kind's unlock level, and a button that opens the kind's upgrade screen.
#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "GAME/Scripts/Units/UnitType.h"
#include "Tessera/Scripts/ComponentInjection/ComponentInjectAttribute.h"

namespace Engine {
class GameObject;
class Text;
} // namespace Engine
namespace GAME::Menu {
class MenuPopupManager;
}
namespace GAME::Scripts::Units {
class PlayerUnitData;
}
namespace GAME::Units {
class UnitProgressManager;
class UnitUpgradeManagerView;
} // namespace GAME::Units
namespace GAME::Units::UnitsData {
struct UnitDefinition;
}

namespace GAME::Units::UI {

class UnitItemUI : public Engine::Behaviour {
public:
    UnitType unitType = UnitType::WarriorLight;
    Engine::Handle<Engine::Text> nameText;
    Engine::Handle<Engine::GameObject> blockOverlay; // the lock, over the card

    // Button: the warrior screen with this card's kind.
    void ShowUnit();

protected:
    // Each time the card is enabled: the kind's definition and name, and the lock re-checked.
    void OnEnable() override;

private:
    // The lock shows while the hero's level (from the Hero kind's upgrades; its record is made
    // if missing) is below the kind's levelToUnlock.
    void CheckBlockScreen();
    // The player catalogue's definition of a kind; throws when the catalogue lacks it.
    const UnitsData::UnitDefinition& Definition(UnitType type) const;

    Tessera::ComponentInjection::ComponentInject<Scripts::Units::PlayerUnitData> _playerUnitData;
    Tessera::ComponentInjection::ComponentInject<UnitProgressManager> _unitProgressManager;
    Tessera::ComponentInjection::ComponentInject<UnitUpgradeManagerView> _unitUpgradeManagerView;
    Tessera::ComponentInjection::ComponentInject<Menu::MenuPopupManager> _menuPopupManager;
    // Into the catalogue, whose definitions are set once when the scene is built.
    const UnitsData::UnitDefinition* _unitDefinition = nullptr;
};

} // namespace GAME::Units::UI
