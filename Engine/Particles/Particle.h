// One live particle, in world space, as the simulation keeps it and the renderer draws it.
#pragma once

#include "Engine/Math/Color.h"
#include "Engine/Math/Vector3.h"

namespace Engine {

struct Particle {
    Vector3 position;      // world space
    Vector3 velocity;      // units per second, world space
    float size = 1.0f;     // diameter in units
    Color color;
    float age = 0.0f;      // seconds since it was emitted
    float lifetime = 1.0f; // seconds it lives in all
};

} // namespace Engine
