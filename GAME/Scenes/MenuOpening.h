// Opens the menu on its home screen, the chapter map, on the scene's first frame.
#pragma once

#include "Engine/Core/Component.h"
#include "Tessera/Scripts/ComponentInjection/ComponentInjectAttribute.h"

namespace GAME::Menu {
class MenuPopupManager;
}

namespace GAME::Scenes {

// The menu's screens are built shown, so that the scene container injects the cards and the
// upgrade screen on them (it fills the components of active objects only); this then hides every
// screen but the map.
class MenuOpening : public Engine::Behaviour {
protected:
    void Start() override;

private:
    Tessera::ComponentInjection::ComponentInject<Menu::MenuPopupManager> _menuPopupManager;
};

} // namespace GAME::Scenes
