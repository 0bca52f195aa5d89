// How a rail produces its positions.
#pragma once

#include <cstdint>

namespace Tessera::RailSystem {

enum class RailMotionType : int32_t {
    Linear = 0, // no geometry: positions and tangents are the origin, rotations the identity
    Bezier = 1, // chained cubic Bezier curves through the rail points
};

} // namespace Tessera::RailSystem
