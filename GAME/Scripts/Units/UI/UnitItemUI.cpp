// A card of the warriors list.
#include "GAME/Scripts/Units/UI/UnitItemUI.h"

#include <stdexcept>
#include <string>

#include "Engine/Core/GameObject.h"
#include "Engine/UI/Text.h"
#include "GAME/Scripts/Basic/GameBalance.h"
#include "GAME/Scripts/Menu/MenuPopupManager.h"
#include "GAME/Scripts/Units/UnitData.h"
#include "GAME/Scripts/Units/UnitProgressManager.h"
#include "GAME/Scripts/Units/UnitUpgradeManagerView.h"

namespace GAME::Units::UI {

// Ties a card to its kind's catalogue definition: enabling looks it up and keeps the pointer,
// which the lock check and the button then read. Definition turns a missing entry into an
// exception, so its callers use the reference without a null check.
const UnitsData::UnitDefinition& UnitItemUI::Definition(UnitType type) const {
    const UnitsData::UnitDefinition* definition = _playerUnitData->GetUnitDefinition(type);
    if (!definition) throw std::logic_error("the player's unit catalogue has no " + std::string(UnitTypeName(type)));
    return *definition;
}

void UnitItemUI::OnEnable() {
    _unitDefinition = &Definition(unitType);
    if (Engine::Text* text = nameText.get()) text->SetText(_unitDefinition->unitName);
    // Comes after the lookup because it reads levelToUnlock through _unitDefinition.
    CheckBlockScreen();
}

void UnitItemUI::CheckBlockScreen() {
    const int heroXp = _unitProgressManager->GetProgressFor(Definition(UnitType::Hero)).experienceTotal;
    // The hero's level counts here, not that of the card's own kind: with levelToUnlock 3, level 2
    // is locked and level 3 is open.
    const bool locked = GameBalance::GetLevelFromXP(heroXp) < _unitDefinition->levelToUnlock;
    if (Engine::GameObject* overlay = blockOverlay.get()) overlay->SetActive(locked);
}

void UnitItemUI::ShowUnit() {
    if (!_unitDefinition) return; // never enabled
    _menuPopupManager->ShowPopup(Menu::MenuPopupType::WarriorScreen);
    _unitUpgradeManagerView->Show(*_unitDefinition);
}

} // namespace GAME::Units::UI
