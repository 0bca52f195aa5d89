// The treasure-found pop-up.
#include "Tessera/Scripts/Achievements/TreasureFoundUI.h"

#include <string>

namespace Tessera::Achievements {

// Fills the pop-up from one treasure and then opens it through the animator. Show keeps its own
// copy of the treasure, which treasure() returns until Hide drops it. Hide touches neither texts
// nor images, so they keep their last content until the next Show.
void TreasureFoundUI::Show(const Treasure& treasure, Engine::Color color, Engine::Color bgColor) {
    _treasure = treasure;
    if (Engine::Image* image = icon.get()) image->sprite = treasure.sprite;
    if (Engine::Text* label = titleText.get()) label->SetText(treasure.title);
    const bool rewarded = treasure.rewardHardMoney > 0;
    // Without a reward the label keeps its old number; the frame is switched off instead.
    if (Engine::Text* label = rewardText.get(); label && rewarded) label->SetText(std::to_string(treasure.rewardHardMoney));
    if (Engine::GameObject* frame = rewardWrapper.get()) frame->SetActive(rewarded);
    if (Engine::Text* label = rareText.get()) {
        label->SetText(std::string(TreasureRarityName(treasure.rarity)));
        // A Common treasure keeps whatever colour the label has, also one an earlier treasure gave it.
        if (treasure.rarity != TreasureRarity::Common) label->color = Engine::Color::white();
    }
    // The first colour goes to both the border and the rarity's backing, the second to the
    // pop-up's own background.
    if (Engine::Image* image = borderImage.get()) image->color = color;
    if (Engine::Image* image = rareBackground.get()) image->color = color;
    if (Engine::Image* image = background.get()) image->color = bgColor;
    if (Engine::Animator* switcher = animator.get()) switcher->SetBool(ShowParameter, true);
}

void TreasureFoundUI::Hide() {
    _treasure.reset();
    if (Engine::Animator* switcher = animator.get()) switcher->SetBool(ShowParameter, false);
}

} // namespace Tessera::Achievements
