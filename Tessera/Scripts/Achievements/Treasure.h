// One collectible treasure of the treasure book, as the scene lists it.
#pragma once

#include <cstdint>
#include <string>

#include "Engine/Rendering/Sprite.h"
#include "Tessera/Scripts/Achievements/TreasureRarity.h"

namespace Tessera::Achievements {

struct Treasure {
    std::string title = {};                          // shown in the book and the found pop-up
    int32_t id = 0;                                  // identity in the save file; unique within the list
    TreasureRarity rarity = TreasureRarity::Common;  // spawn chance and colours
    Engine::SpriteRef sprite = {};                   // icon
    int32_t rewardHardMoney = 0;                     // shown in the found pop-up when above 0
};

} // namespace Tessera::Achievements
