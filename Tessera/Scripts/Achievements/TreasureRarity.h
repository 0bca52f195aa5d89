// How rare a treasure is: it decides the spawn chance and the colours.
#pragma once

#include <cstdint>
#include <string_view>

namespace Tessera::Achievements {

// The values index the colour arrays of AchievementManager, so Legendary (2) comes before Epic (3).
enum class TreasureRarity : int32_t {
    Common = 0,
    Rare = 1,
    Legendary = 2,
    Epic = 3,
};

// The member name ("Common", "Rare", "Legendary", "Epic"); "?" for any other value.
[[nodiscard]] inline std::string_view TreasureRarityName(TreasureRarity rarity) {
    switch (rarity) {
    case TreasureRarity::Common: return "Common";
    case TreasureRarity::Rare: return "Rare";
    case TreasureRarity::Legendary: return "Legendary";
    case TreasureRarity::Epic: return "Epic";
    }
    return "?";
}

} // namespace Tessera::Achievements
