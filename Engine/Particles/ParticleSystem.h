// A particle effect: emits particles in cycles, moves them in game time and lets them die.
//
// Each frame, in the engine's AfterUpdate step (ParticleWorld), an active and enabled effect:
//  1. ages every particle by the frame's game time, removes those past their lifetime, and
//     moves the rest (gravity, then velocity);
//  2. while emitting, advances the cycle and emits emissionRate × time particles (fractions
//     carry over), starting a new cycle with its burst when looping, or stopping at its end.
// New particles start at the object's current world pose, so an effect moved and then played
// emits at the new place while its older particles fly on where they were.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Rendering/IDrawable.h"
#include "Engine/Particles/Particle.h"
#include "Engine/Particles/ParticleSystemDef.h"
#include "Engine/Random/RandomGenerator.h"

namespace Engine {

class ParticleWorld;

enum class ParticleStopBehavior {
    StopEmitting,         // live particles finish their lives
    StopEmittingAndClear, // live particles vanish at once
};

class ParticleSystem : public Component, public IDrawable {
public:
    ParticleSystem() = default;
    // Throws std::invalid_argument for settings out of their ranges.
    explicit ParticleSystem(ParticleSystemDef settings) { SetSettings(settings); }
    ~ParticleSystem() override;

    const ParticleSystemDef& settings() const { return _settings; }
    // Takes effect for particles emitted from now on. Throws std::invalid_argument for
    // settings out of their ranges (and keeps the old ones).
    void SetSettings(const ParticleSystemDef& settings);

    // Starts a new cycle from its beginning, with its burst; live particles go on.
    void Play();
    void Stop(ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    // Removes every live particle; emission goes on if it was on.
    void Clear() { _particles.clear(); }
    // Emits `count` particles now (within maxParticles), playing or not.
    void Emit(int count);

    // Emitting, or particles still alive.
    bool isPlaying() const { return _emitting || !_particles.empty(); }
    bool isEmitting() const { return _emitting; }
    int particleCount() const { return static_cast<int>(_particles.size()); }
    // Seconds into the current cycle.
    float time() const { return _cycleTime; }
    std::span<const Particle> particles() const { return _particles; }
    // Each live particle as a dot facing the camera, fading out over its last third of life.
    void Draw(DrawList& list, const DrawContext& context) const override;
    int drawOrder() const override { return 5; } // over the shapes they burst from
    // Nowhere while no particle lives, so an idle effect costs a frame nothing.
    DrawSpace drawSpace() const override { return _particles.empty() ? DrawSpace::None : DrawSpace::World; }

    // Steps 1 and 2 above over `deltaTime` seconds; the particle world calls it every frame.
    void Simulate(float deltaTime);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // The world pose new particles start from, and the cosine of the cone's half-angle.
    struct Emission {
        Vector3 position;
        Quaternion rotation;
        float cosConeAngle = 1.0f;
    };
    float Draw(FloatRange range);
    void EmitOne(const Emission& from);

    ParticleSystemDef _settings;
    std::vector<Particle> _particles;
    RandomGenerator _random;
    bool _seeded = false;
    bool _emitting = false;
    float _cycleTime = 0.0f;
    double _emitDebt = 0.0; // particles owed by the emission rate, below 1 between frames
    ParticleWorld* _world = nullptr;
    // The world's bookkeeping: where this effect sits in its lists, and whether it is among
    // those the next pass simulates.
    std::size_t _slot = 0;
    std::size_t _activeSlot = 0;
    bool _listed = false;
    friend class ParticleWorld;
};

} // namespace Engine
