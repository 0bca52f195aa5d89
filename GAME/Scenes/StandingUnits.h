// Which units are still standing, for the views that count and frame them.
#pragma once

namespace GAME::Units {
class UnitBase;
}

namespace GAME::Scenes {

// A unit that has not fallen: a fallen unit leaves the crowd (its agent is disabled) before its
// body goes; null, destroyed and inactive units are not standing either.
[[nodiscard]] bool IsStanding(const Units::UnitBase* unit);

} // namespace GAME::Scenes
