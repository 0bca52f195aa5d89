// A treasure book entry: title, rarity label, icon and the rarity's colours. An unclaimed icon
// keeps the tint the scene gave it; a claimed one shows untinted (opaque white).
#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"
#include "Tessera/Scripts/Achievements/IAchievementUI.h"

namespace Tessera::Achievements {

class AchievementUIItem : public Engine::Behaviour, public IAchievementUI {
public:
    Engine::Handle<Engine::Image> background;     // coloured with the rarity's background colour
    Engine::Handle<Engine::Image> borderImage;    // coloured with the rarity's colour
    Engine::Handle<Engine::Image> rareBackground; // coloured with the rarity's colour
    Engine::Handle<Engine::Image> iconImage;
    Engine::Handle<Engine::Text> rareText;        // the rarity's name; white unless Common
    Engine::Handle<Engine::Text> titleText;

    void SetData(const std::string& title, const Engine::SpriteRef& sprite, TreasureRarity rarity, Engine::Color color,
                 Engine::Color bgColor) override;
    // True shows the icon untinted; false changes nothing.
    void SetClaimed(bool claimed) override;
};

} // namespace Tessera::Achievements
