// Shows one of the menu's screens at a time: the map, the warriors list, the upgrade screen, and
// the loading screen over the map.
#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "GAME/Scripts/Menu/MenuPopupType.h"

namespace Engine {
class GameObject;
}

namespace GAME::Menu {

// Showing a screen activates its object and hiding deactivates it; a screen that is not set is
// skipped. The screens start as the scene sets them.
class MenuPopupManager : public Engine::Behaviour {
public:
    Engine::Handle<Engine::GameObject> mainScreenPopup; // the chapter map, the menu's home
    Engine::Handle<Engine::GameObject> heroScreenPopup; // only ever hidden: the hero shows on the warrior screen
    Engine::Handle<Engine::GameObject> warriorScreenPopup; // the upgrade screen of one unit kind
    Engine::Handle<Engine::GameObject> warriorsListScreenPopup;
    Engine::Handle<Engine::GameObject> loadingScreenPopup;

    // Hides the main, hero, warriors-list and warrior screens, in that order; the loading screen
    // is left as it is.
    void ClosePopup();
    // ClosePopup(), then the screen of that type (the loading screen over the main screen). A
    // value outside the enumeration shows nothing.
    void ShowPopup(MenuPopupType popupType);
};

} // namespace GAME::Menu
