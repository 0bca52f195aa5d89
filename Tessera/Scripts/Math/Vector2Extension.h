// Rotation of 2D vectors.
#pragma once

#include <cmath>

#include "Engine/Math/Vector2.h"

namespace Tessera::Math {

class Vector2Extension {
public:
    // v turned counter-clockwise by `degrees`, in single precision (the player character's
    // joystick input is turned by -17 degrees with it).
    static Engine::Vector2 Rotate(Engine::Vector2 v, float degrees) {
        const float r = degrees * 0.017453292f; // π / 180
        const float c = std::cos(r), s = std::sin(r);
        return {v.x * c - v.y * s, v.x * s + v.y * c};
    }
};

} // namespace Tessera::Math
