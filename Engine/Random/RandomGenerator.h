// The engine's seedable random generator (xorshift128) and Perlin noise.
#pragma once

#include <cstdint>

#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Vector3.h"

namespace Engine {

class RandomGenerator {
public:
    explicit RandomGenerator(uint32_t seed = 0) { Seed(seed); }

    void Seed(uint32_t seed);

    uint32_t NextUInt();
    // Uniform in [min, max): the upper bound is excluded; min == max gives min, and for
    // max < min the result lies in (max, min].
    int Range(int min, int max);
    // Uniform in [min, max], both ends included.
    float Range(float min, float max);
    // Uniform in [0, 1], both ends included.
    float value();
    Vector2 insideUnitCircle();
    Vector3 insideUnitSphere();
    Vector3 onUnitSphere();
    Quaternion rotation();

private:
    uint32_t _x = 0, _y = 0, _z = 0, _w = 0;
};

// Two-dimensional gradient noise in 0..1, smooth and repeatable.
float PerlinNoise(float x, float y);

} // namespace Engine
