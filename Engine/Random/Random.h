// The current runtime's random generator, in the engine's usual terms.
#pragma once

#include <cstdint>

#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Vector3.h"

namespace Engine {

class Random {
public:
    // Uniform in [min, max): the upper bound is excluded.
    static int Range(int min, int max);
    // Uniform in [min, max], both ends included.
    static float Range(float min, float max);
    // Uniform in [0, 1], both ends included.
    static float value();
    static Vector2 insideUnitCircle();
    static Vector3 insideUnitSphere();
    static Quaternion rotation();
    static void InitState(uint32_t seed);
};

} // namespace Engine
