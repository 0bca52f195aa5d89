// The battle scene's pop-ups.
#include "GAME/Scripts/UI/Popups/PopupManager.h"

#include "Engine/Core/GameObject.h"
#include "GAME/Scripts/Shop/ShopManager.h"

namespace GAME::UI::Popups {

namespace {
// Switches the pop-up objects on and off through one helper, which looks the handle up at each
// call. ShowPopup picks the object by kind and leaves the others as they are, so several can be
// active together. The Close methods work on fixed pop-ups, and closing the shop leads on to the
// start-battle one.
void SetShown(const Engine::Handle<Engine::GameObject>& popup, bool shown) {
    if (Engine::GameObject* object = popup.get()) object->SetActive(shown);
}
} // namespace

void PopupManager::Start() {
    SetShown(loadingPopupStartGame, true);
    SetShown(warriorShopPopup, false);
}

void PopupManager::ShowPopup(PopupType popupType) {
    switch (popupType) {
    case PopupType::WinPopup: SetShown(winPopup, true); break;
    case PopupType::LosePopup: SetShown(losePopup, true); break;
    case PopupType::WarriorShopPopup:
        SetShown(warriorShopPopup, true);
        // The offers are checked at each opening, once the shop's object has been activated.
        _shopManager->CheckAvailableItem();
        break;
    case PopupType::MiniGameFinalPopup: SetShown(miniGameFinalPopup, true); break;
    case PopupType::FinalWinPopup: SetShown(finalWinPopup, true); break;
    case PopupType::LoadingPopup: SetShown(loadingPopup, true); break;
    default: break; // a value outside the enumeration shows nothing
    }
}

void PopupManager::CloseStartBattlePopup() { SetShown(startBattlePopup, false); }

void PopupManager::CloseWarriorShopPopup() {
    SetShown(warriorShopPopup, false);
    // ShowPopup has no case for this pop-up; here it appears as the shop goes.
    SetShown(startBattlePopup, true);
}

void PopupManager::ClosePopup() { SetShown(miniGameFinalPopup, false); }

} // namespace GAME::UI::Popups
