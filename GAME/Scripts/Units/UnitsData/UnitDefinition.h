// The data asset of one unit kind: name, template, base values, price, unlock level, icon.
#pragma once

#include <memory>
#include <string>

#include "Engine/Core/Template.h"
#include "GAME/Scripts/Units/UnitType.h"

namespace Engine {
class Sprite;
}

namespace GAME::Units::UnitsData {

struct UnitDefinition {
    std::string unitName;                              // display name (upgrade screen, unit cards)
    UnitType unitType = UnitType::WarriorLight;
    Engine::TemplateRef unitPrefab;                    // root carries a UnitBase and a TemplateComponentContainer
    int baseHP = 100;                                  // hit points before upgrades
    int damage = 10;                                   // damage per hit before upgrades
    float attackSpeed = 1.0f;                          // seconds between two attacks
    float rangeAttack = 3.0f;                          // attack reach in world units
    int price = 10;                                    // shop price in light currency
    int levelToUnlock = 1;                             // hero level the kind's card needs
    std::shared_ptr<const Engine::Sprite> unitTypeIcon; // shown in enemy units' badges
};

} // namespace GAME::Units::UnitsData
