// Who controls a faction.
#pragma once

#include <cstdint>

namespace GAME::Scripts::Factions {

enum class ControlType : int32_t { Player = 0, AI = 1 };

} // namespace GAME::Scripts::Factions
