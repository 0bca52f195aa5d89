// The treasure book entry.
#include "Tessera/Scripts/Achievements/AchievementUIItem.h"

namespace Tessera::Achievements {

// Fills the widgets of one book entry and marks it claimed. Each handle is tested on its own, so a
// missing widget does not stop the others. SetData leaves the icon's tint alone, since that tint
// marks the entry as unclaimed.
void AchievementUIItem::SetData(const std::string& title, const Engine::SpriteRef& sprite, TreasureRarity rarity, Engine::Color color,
                                Engine::Color bgColor) {
    if (Engine::Text* label = titleText.get()) label->SetText(title);
    if (Engine::Text* label = rareText.get()) {
        label->SetText(std::string(TreasureRarityName(rarity)));
        if (rarity != TreasureRarity::Common) label->color = Engine::Color::white();
    }
    if (Engine::Image* image = iconImage.get()) image->sprite = sprite;
    if (Engine::Image* image = borderImage.get()) image->color = color;
    if (Engine::Image* image = rareBackground.get()) image->color = color;
    if (Engine::Image* image = background.get()) image->color = bgColor;
}

void AchievementUIItem::SetClaimed(bool claimed) {
    // A claim is never taken back here: false after true leaves the icon white.
    if (!claimed) return;
    if (Engine::Image* image = iconImage.get()) image->color = Engine::Color::white();
}

} // namespace Tessera::Achievements
