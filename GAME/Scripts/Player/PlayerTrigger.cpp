// Pop-ups opened by trigger zones.
#include "GAME/Scripts/Player/PlayerTrigger.h"

#include "Engine/Physics/Collider.h"
#include "GAME/Scripts/UI/Popups/PopupHandler.h"
#include "GAME/Scripts/UI/Popups/PopupManager.h"

namespace GAME::Scripts::Player {

// The lookup on the entered object both filters and selects: without a PopupHandler nothing
// happens, and a found one supplies the type handed to ShowPopup.
void PlayerTrigger::OnTriggerEnter(Engine::Collider& other) {
    if (const auto* handler = other.GetComponent<UI::Popups::PopupHandler>()) _popupManager->ShowPopup(handler->popupType);
}

} // namespace GAME::Scripts::Player
