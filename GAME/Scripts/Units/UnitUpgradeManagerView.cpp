// The upgrade screen.
#include "GAME/Scripts/Units/UnitUpgradeManagerView.h"

#include <string>

#include "Engine/UI/Slider.h"
#include "Engine/UI/Text.h"
#include "GAME/Scripts/Audio/AudioManager.h"
#include "GAME/Scripts/Basic/GameBalance.h"
#include "GAME/Scripts/Basic/Wallet.h"
#include "GAME/Scripts/Units/UnitProgressManager.h"
#include "Tessera/Scripts/Basic/Formatters.h"

namespace GAME::Units {

// Shows one unit kind and sells upgrades for it out of the wallet. Show switches the models,
// copies the definition and points at the manager's progress record, and UpdateUI derives
// everything else on screen from that record's upgrade count. ButtonUpgrade takes the price, then
// Upgrade raises the count, saves and redraws, so the next price appears at once. Until Show has
// run there is no record, and the button does nothing.
void UnitUpgradeManagerView::Show(const UnitsData::UnitDefinition& unitDef) {
    for (const UnitObjectType& entry : unitObjectTypes) {
        Engine::GameObject* model = entry.unitObject.get();
        if (!model) continue;
        model->SetActive(false);
        if (entry.unitType == unitDef.unitType) model->SetActive(true);
    }
    _currentDefinition = unitDef;
    _currentProgress = &_unitProgressManager->GetProgressFor(unitDef);
    if (Engine::Text* text = nameText.get()) text->SetText(unitDef.unitName);
    UpdateUI();
}

void UnitUpgradeManagerView::UpdateUI() {
    if (!_currentProgress || !_currentDefinition) return;
    UnitProgressData& progress = *_currentProgress;
    const int xp = progress.experienceTotal;
    // The level is worked out again from the upgrade count at each refresh, so experienceTotal is
    // the value that matters and a level set elsewhere is overwritten here.
    progress.level = GameBalance::GetLevelFromXP(xp);
    if (Engine::Slider* slider = expSlider.get()) slider->SetValue(GameBalance::GetExpProgress01(xp));
    if (Engine::Text* text = healthText.get()) text->SetText(std::to_string(GameBalance::GetUnitHp(_currentDefinition->baseHP, xp)));
    if (Engine::Text* text = damageText.get())
        text->SetText(std::to_string(GameBalance::GetUnitDamage(_currentDefinition->damage, xp)));
    if (Engine::Text* text = levelText.get()) text->SetText(std::to_string(progress.level));
    if (Engine::Text* text = upgradePriceText.get())
        text->SetText(Tessera::Basic::Formatters::FormatMoney(static_cast<float>(GetPrice()), false));
}

int UnitUpgradeManagerView::GetPrice() const {
    // UpdateUI and ButtonUpgrade both check the record before calling, so the 0 is only a
    // fallback.
    const int xp = _currentProgress ? _currentProgress->experienceTotal : 0;
    return GameBalance::UpgradeWarriors.PriceFor(xp);
}

void UnitUpgradeManagerView::ButtonUpgrade() {
    if (!_currentProgress) return; // nothing on show yet
    // Read once, before Upgrade raises the count, so the amount compared and the amount paid are
    // the same. A balance equal to the price is enough: 8 against a price of 8 passes.
    const int price = GetPrice();
    if (_wallet->GetMoney() < price) return;
    _wallet->AddMoney(-price);
    _audioManager->PlayLongSound(Audio::SoundClip::Upgrade, Audio::AudioManager::AudioSpace::General);
    Upgrade();
}

void UnitUpgradeManagerView::Upgrade() {
    _currentProgress->experienceTotal = Basic::Wallet::SaturatingAdd(_currentProgress->experienceTotal, 1);
    _unitProgressManager->SaveProgress();
    UpdateUI();
}

} // namespace GAME::Units
