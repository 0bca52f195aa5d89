// The floating spell icon.
#include "GAME/Scripts/SpellSystem/UI/SpellItemUI.h"

#include "Engine/UI/Image.h"

namespace GAME::SpellSystem::UI {

void SpellItemUI::SetIcon(std::shared_ptr<const Engine::Sprite> sprite) {
    if (spellImage) spellImage->sprite = std::move(sprite);
}

} // namespace GAME::SpellSystem::UI
