// Unit templates built in code from the unit kinds: body, weapon, badge with health bar and
// level, navigation agent, animator, effects, spells, and the components that fight.
#pragma once

#include <vector>

#include "Engine/Animation/AnimatorController.h"
#include "Engine/Core/Template.h"
#include "Engine/Rendering/Sprite.h"
#include "GAME/Scenes/UnitCatalog.h"
#include "GAME/Scenes/UnitFigures.h"

namespace GAME::Scenes {

// The animator controller every unit shares: "Idle", "Run" and "Die" on layer 0 (bool "run",
// trigger "die": the figure falls, its ground mark goes, dust puffs up and the figure sinks
// away), and the attack swing on layer 1 (trigger "attack").
const Engine::AnimatorControllerRef& UnitAnimatorController();
// The kind's icon for badges and cards.
Engine::SpriteRef UnitIcon(const UnitKind& kind);
// The template of one kind on one side: a Warrior (the Hero kind a Hero) for the player, an
// EnemyWarrior for the enemy.
Engine::TemplateRef MakeUnitTemplate(const UnitKind& kind, Side side);
// The definitions of every kind with their templates and icons, for a catalogue.
std::vector<Units::UnitsData::UnitDefinition> MakeDefinitions(const std::vector<UnitKind>& kinds, Side side);

} // namespace GAME::Scenes
