// The menu's screens.
#include "GAME/Scripts/Menu/MenuPopupManager.h"

#include "Engine/Core/GameObject.h"

namespace GAME::Menu {
namespace {

// Switches screens purely through the active state of their objects. No record of the open screen
// is kept, so ShowPopup hides the four ordinary screens before it activates the one asked for, and
// the outcome does not depend on which of them was up.
void SetShown(const Engine::Handle<Engine::GameObject>& screen, bool shown) {
    if (Engine::GameObject* object = screen.get()) object->SetActive(shown);
}

} // namespace

void MenuPopupManager::ClosePopup() {
    SetShown(mainScreenPopup, false);
    SetShown(heroScreenPopup, false);
    SetShown(warriorsListScreenPopup, false);
    SetShown(warriorScreenPopup, false);
}

void MenuPopupManager::ShowPopup(MenuPopupType popupType) {
    ClosePopup();
    switch (popupType) {
    case MenuPopupType::MainScreen: SetShown(mainScreenPopup, true); break;
    case MenuPopupType::LoadingScreen:
        // ClosePopup has just hidden the main screen, so it is activated again to lie under the
        // loading screen.
        SetShown(mainScreenPopup, true);
        SetShown(loadingScreenPopup, true);
        break;
    case MenuPopupType::WarriorsListScreen: SetShown(warriorsListScreenPopup, true); break;
    case MenuPopupType::WarriorScreen: SetShown(warriorScreenPopup, true); break;
    default: break; // a value outside the enumeration: all four stay hidden
    }
}

} // namespace GAME::Menu
