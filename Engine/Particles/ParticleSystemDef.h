// Settings of a particle effect: emission cycle, start values of each particle, shape, limits.
#pragma once

#include <cstdint>

#include "Engine/Math/Color.h"
#include "Engine/Math/Vector3.h"

namespace Engine {

// A start value drawn uniformly between min and max for each particle; one number means both.
struct FloatRange {
    float min = 0.0f;
    float max = 0.0f;
    constexpr FloatRange() = default;
    constexpr FloatRange(float value) : min(value), max(value) {} // NOLINT: a plain number is a fixed range
    constexpr FloatRange(float min_, float max_) : min(min_), max(max_) {}
};

// Where particles start and which way they fly, in the effect object's space.
enum class ParticleShape {
    Point,  // at the object, along its up axis
    Cone,   // from a disc of `radius` across the up axis, within `coneAngle` of up
    Sphere, // from inside a ball of `radius`, outwards in every direction
};

struct ParticleSystemDef {
    float duration = 1.0f;          // seconds of game time in one emission cycle, > 0
    bool looping = false;           // starts a new cycle (with its burst) after each one
    FloatRange startLifetime = 1.0f; // seconds a particle lives, > 0
    FloatRange startSpeed = 5.0f;   // units per second along the emission direction
    FloatRange startSize = 1.0f;    // diameter in units, >= 0
    Color startColor = Color::white();
    float emissionRate = 10.0f;     // particles per second of game time while emitting, >= 0
    int burstCount = 0;             // particles emitted at once at the start of every cycle, >= 0
    Vector3 gravity = {};           // units per second², world space
    ParticleShape shape = ParticleShape::Cone;
    float radius = 0.0f;            // units, >= 0: the disc of the cone or the ball of the sphere
    float coneAngle = 25.0f;        // degrees from the up axis, 0..90
    int maxParticles = 1000;        // alive at once, >= 0; emission beyond it is dropped
    bool playOnAwake = true;        // plays whenever the component becomes enabled and active
    uint32_t randomSeed = 0;        // seed of the effect's own random numbers; 0: one per effect
};

} // namespace Engine
