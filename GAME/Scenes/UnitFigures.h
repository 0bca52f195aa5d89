// The pictures of the unit kinds: each kind's figure and weapon, the side's mark on the ground
// and the health bar, as shape drawings in world units.
#pragma once

#include "Engine/Math/Color.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Rendering/ShapeDrawing.h"
#include "GAME/Scenes/UnitCatalog.h"

namespace GAME::Scenes {

enum class Side { Player, Enemy };

// One kind's figure on one side. The figure stands on its feet at the origin and faces +x; it
// is no wider than the unit's footprint (its navigation radius either side), so neighbours
// that keep their distance never cover each other's bodies. Its height is the look's height.
struct UnitFigure {
    Engine::ShapeDrawingRef body;    // everything but the weapon
    Engine::ShapeDrawingRef weapon;  // in the hand's frame: the grip at the origin, the weapon up
    Engine::Vector2 hand;            // where the grip sits on the body
};
[[nodiscard]] UnitFigure MakeUnitFigure(const UnitKind& kind, Side side);

// The mark under a unit: a disc of the footprint's radius in the side's colour with a bright
// edge (the hero's edged in gold), lying in the XY plane.
[[nodiscard]] Engine::ShapeDrawingRef MakeGroundMark(const UnitKind& kind, Side side);

// The health bar over a unit, `width` across: its backing centred on the origin, and its fill
// from the origin to the right over `width` (scaled along x by the share of hit points left).
struct HealthBarLook {
    Engine::ShapeDrawingRef backing;
    Engine::ShapeDrawingRef fill;
    float width = 0.0f;
    float height = 0.0f;
};
[[nodiscard]] HealthBarLook MakeHealthBar(float width, Side side);

// The bright colour of each side: the mark's edge, the shop's and the top bar's counters.
[[nodiscard]] Engine::Color SideColor(Side side);

} // namespace GAME::Scenes
