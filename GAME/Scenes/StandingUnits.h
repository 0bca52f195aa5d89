// Which units are still standing, for the views that count and frame them.
#pragma once

#include <vector>

#include "Engine/Core/Handle.h"

namespace GAME::Units {
class UnitBase;
}

namespace GAME::Scenes {

// A unit that has not fallen: a fallen unit leaves the crowd (its agent is disabled) before its
// body goes; null, destroyed and inactive units are not standing either.
[[nodiscard]] bool IsStanding(const Units::UnitBase* unit);

// Appends the standing units of `units` to `standing`, in order. The test follows four objects
// of each unit (the unit, its object, its movement, its agent), which lie all over memory: those
// of the units a few places ahead are fetched meanwhile, as a battle asks this of thousands.
void CollectStanding(const std::vector<Engine::Handle<Units::UnitBase>>& units, std::vector<const Units::UnitBase*>& standing);

} // namespace GAME::Scenes
