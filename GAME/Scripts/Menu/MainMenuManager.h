// The menu's buttons: the start of the battle and the way to the map, the warriors and the hero.
#pragma once

#include "Engine/Core/Component.h"
#include "Tessera/Scripts/ComponentInjection/ComponentInjectAttribute.h"

namespace GAME::Audio {
class AudioManager;
}
namespace GAME::Scripts::Units {
class PlayerUnitData;
}
namespace GAME::Units {
class UnitUpgradeManagerView;
}

namespace GAME::Menu {

class MenuPopupManager;

// Button handlers, bound in the scene; each plays its sound in quick mode.
class MainMenuManager : public Engine::Behaviour {
public:
    static constexpr float kBattleLoadDelay = 3.0f; // game seconds from the press to the load
    static constexpr int kBattleScene = 2;

    // The loading screen over the map, the StartBattle sound, and the battle scene 3 s later.
    // Every press starts its own wait and load (the loading screen covers the button).
    void StartBattle();
    void MapButton();
    void WarriorsButton();
    // The upgrade screen with the hero.
    void HeroButton();

private:
    Engine::Routine LoadBattleSceneDelay();

    Tessera::ComponentInjection::ComponentInject<Audio::AudioManager> _audioManager;
    Tessera::ComponentInjection::ComponentInject<Units::UnitUpgradeManagerView> _unitUpgradeManagerView;
    Tessera::ComponentInjection::ComponentInject<MenuPopupManager> _menuPopupManager;
    Tessera::ComponentInjection::ComponentInject<Scripts::Units::PlayerUnitData> _playerUnitData;
};

} // namespace GAME::Menu
