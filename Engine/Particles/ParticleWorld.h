// The engine system that simulates every active particle effect once per frame, in AfterUpdate.
#pragma once

#include <cstddef>
#include <vector>

#include "Engine/Core/EngineSystem.h"

namespace Engine {

class ParticleSystem;
class Runtime;

class ParticleWorld : public EngineSystem {
public:
    explicit ParticleWorld(Runtime& runtime) { (void)runtime; }
    int StepOrder() const override { return StepOrder::Particles; }

    // Simulates, in the order they began to play, the effects that are playing, active and
    // enabled, with the frame's game time. Effects that start during the pass begin in the next
    // frame. Idle effects are not visited at all (units carry several, mostly idle): an effect is
    // listed when it plays or emits and leaves the list once it has nothing to emit or move.
    void AfterUpdate(float deltaTime) override;

    // Every effect that has woken and is not destroyed, in the order they woke (for the renderer).
    [[nodiscard]] std::vector<ParticleSystem*> systems() const;
    // How many effects the next pass visits (playing, or started since the last pass).
    [[nodiscard]] std::size_t activeCount() const { return _active.size() - _activeHoles; }

private:
    friend class ParticleSystem;
    void Add(ParticleSystem& system);
    void Remove(ParticleSystem& system);
    // Lists a playing effect for the next passes; once per effect while it stays listed.
    void Wake(ParticleSystem& system);

    // Null where one left; compacted once holes outnumber the living, so that a removal costs
    // no search and no walk of the thousands a battle holds.
    std::vector<ParticleSystem*> _systems;
    std::size_t _holes = 0;
    std::vector<ParticleSystem*> _active; // null where one was destroyed; compacted by each pass
    std::size_t _activeHoles = 0;
    bool _walking = false;
};

} // namespace Engine
