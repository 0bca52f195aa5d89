// The battle purse.
#include "GAME/Scenes/BattlePurse.h"

#include <algorithm>
#include <string>

#include "Engine/Core/GameObject.h"
#include "Engine/UI/Text.h"
#include "GAME/Scenes/BattleScene.h"
#include "GAME/Scripts/Basic/PlayerData.h"
#include "GAME/Scripts/Basic/Wallet.h"
#include "GAME/Scripts/UI/Popups/PopupManager.h"

namespace GAME::Scenes {

int BattlePurseFor(int playerLevel) {
    // Enough for about four rank-and-file units at the start, growing with the enemy waves.
    return 45 + 15 * (std::clamp(playerLevel, 1, 1000) - 1);
}

void BattlePurse::Start() {
    _coins = BattlePurseFor(_playerData ? _playerData->GetLevel() : 1);
    StartRoutine(Offer());
}

Engine::Routine BattlePurse::Offer() {
    co_await Engine::WaitForSeconds{delay};
    if (Engine::Text* text = amountText.get()) text->SetText(std::to_string(_coins));
    if (UI::Popups::PopupManager* popups = _popupManager.get()) popups->ShowPopup(UI::Popups::PopupType::MiniGameFinalPopup);
}

void BattlePurse::Take() {
    if (_taken) return; // one purse per visit
    _taken = true;
    _wallet->AddLightCurrency(_coins);
    _popupManager->ClosePopup();
    _popupManager->ShowPopup(UI::Popups::PopupType::WarriorShopPopup);
}

} // namespace GAME::Scenes
