// The unit kinds; the value identifies a kind in the army save file and in unit progress.
#pragma once

#include <optional>
#include <string_view>

namespace GAME::Units {

enum class UnitType : int {
    WarriorLight = 0,
    WarriorHeavy = 1,
    Archer = 2,
    Mage = 3,
    Worker = 4,
    Hero = 5,
};

inline constexpr int kUnitTypeCount = 6;

inline constexpr std::string_view UnitTypeName(UnitType type) {
    constexpr std::string_view names[] = {"WarriorLight", "WarriorHeavy", "Archer", "Mage", "Worker", "Hero"};
    int i = static_cast<int>(type);
    return i >= 0 && i < kUnitTypeCount ? names[i] : std::string_view("?");
}

inline constexpr std::optional<UnitType> UnitTypeFromName(std::string_view name) {
    for (int i = 0; i < kUnitTypeCount; ++i)
        if (UnitTypeName(static_cast<UnitType>(i)) == name) return static_cast<UnitType>(i);
    return std::nullopt;
}

inline constexpr bool IsUnitType(int value) { return value >= 0 && value < kUnitTypeCount; }

} // namespace GAME::Units
