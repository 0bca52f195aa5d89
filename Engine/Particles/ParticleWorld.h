// The engine system that simulates every active particle effect once per frame, in AfterUpdate.
#pragma once

#include <vector>

#include "Engine/Core/EngineSystem.h"

namespace Engine {

class ParticleSystem;
class Runtime;

class ParticleWorld : public EngineSystem {
public:
    explicit ParticleWorld(Runtime& runtime) { (void)runtime; }
    int StepOrder() const override { return StepOrder::Particles; }

    // Simulates, in the order they woke, the effects that are active and enabled, with the
    // frame's game time. Effects woken during the pass start in the next frame.
    void AfterUpdate(float deltaTime) override;

    // Every effect that has woken and is not destroyed (for the renderer).
    const std::vector<ParticleSystem*>& systems() const { return _systems; }

private:
    friend class ParticleSystem;
    void Add(ParticleSystem& system);
    void Remove(ParticleSystem& system);

    std::vector<ParticleSystem*> _systems; // null where one left during a pass; compacted after it
    bool _walking = false;
};

} // namespace Engine
