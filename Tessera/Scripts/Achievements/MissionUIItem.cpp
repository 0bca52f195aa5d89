// The mission list entry.
#include "Tessera/Scripts/Achievements/MissionUIItem.h"

#include "Engine/Math/Color32.h"
#include "Tessera/Scripts/Achievements/MissionBase.h"
#include "Tessera/Scripts/Basic/Formatters.h"

namespace Tessera::Achievements {

// Fills one mission entry and passes its claim click on to the mission. SetData comes first: it
// stores the amount that SetProgress and FormatValue measure against, and the mission that
// ClaimButton claims. It leaves the slider, button and background alone, so SetProgress must
// follow to bring those in line.
void MissionUIItem::SetData(MissionBase& mission, const std::string& message, const Engine::SpriteRef& sprite, int amount, int rewardMoney,
                            int rewardHardMoney) {
    if (Engine::Text* label = descriptionText.get()) label->SetText(message);
    if (Engine::Image* image = icon.get()) image->sprite = sprite;
    // Set before the FormatValue call below, which reads it for the part after the slash.
    _amountNeeded = amount;
    if (Engine::Text* label = valueText.get()) label->SetText(FormatValue(0));
    // Money wins: with both rewards above 0 only the money is shown.
    if (rewardMoney > 0) {
        if (Engine::Text* label = rewardText.get())
            label->SetText("+" + Basic::Formatters::FormatMoney(static_cast<float>(rewardMoney), false));
        if (Engine::GameObject* hard = hardMoneyIcon.get()) hard->SetActive(false);
        if (Engine::GameObject* money = moneyIcon.get()) money->SetActive(true);
    } else if (rewardHardMoney > 0) {
        if (Engine::Text* label = hardRewardText.get()) label->SetText("+" + std::to_string(rewardHardMoney));
        if (Engine::GameObject* money = moneyIcon.get()) money->SetActive(false);
        if (Engine::GameObject* hard = hardMoneyIcon.get()) hard->SetActive(true);
    }
    _mission = &mission;
}

void MissionUIItem::SetProgress(int progress) {
    // An amount of 0 or less counts as complete at progress 0, although the bar then stays empty.
    const bool complete = progress >= _amountNeeded;
    // The casts keep the fraction: 3 of 5 gives 0.6, where whole-number division would give 0. The
    // test avoids dividing by 0.
    if (Engine::Slider* bar = slider.get())
        bar->SetValue(_amountNeeded <= 0 ? 0.0f : static_cast<float>(progress) / static_cast<float>(_amountNeeded));
    if (Engine::Text* label = valueText.get()) label->SetText(FormatValue(progress));
    if (Engine::Button* button = claimButton.get()) button->SetInteractable(complete);
    if (Engine::Image* image = background.get())
        image->color = complete ? Engine::Color::white() : Engine::Color32(227, 229, 245, 255).ToColor();
}

void MissionUIItem::SetVisibility(bool visible) { gameObject().SetActive(visible); }

std::string MissionUIItem::FormatValue(int value) const { return std::to_string(value) + " / " + std::to_string(_amountNeeded); }

void MissionUIItem::ClaimButton() {
    if (MissionBase* mission = _mission.get()) mission->Claim();
}

} // namespace Tessera::Achievements
