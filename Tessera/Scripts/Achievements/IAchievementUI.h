// One entry of the treasure book.
#pragma once

#include <string>

#include "Engine/Math/Color.h"
#include "Engine/Rendering/Sprite.h"
#include "Tessera/Scripts/Achievements/TreasureRarity.h"

namespace Tessera::Achievements {

// Lets the treasure book fill an entry and mark it claimed without knowing its widget class; the
// book calls SetData first, then SetClaimed, and SetClaimed again on a claim.
class IAchievementUI {
public:
    virtual ~IAchievementUI() = default;
    virtual void SetData(const std::string& title, const Engine::SpriteRef& sprite, TreasureRarity rarity, Engine::Color color,
                         Engine::Color bgColor) = 0;
    virtual void SetClaimed(bool claimed) = 0;
};

} // namespace Tessera::Achievements
