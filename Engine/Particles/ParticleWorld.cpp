// Per-frame simulation of the particle effects.
#include "Engine/Particles/ParticleWorld.h"

#include <algorithm>

#include "Engine/Particles/ParticleSystem.h"

namespace Engine {

void ParticleWorld::Add(ParticleSystem& system) {
    // Once per system (from its Awake, which runs once): no search of the thousands a battle holds.
    _systems.push_back(&system);
}

void ParticleWorld::Remove(ParticleSystem& system) {
    auto it = std::find(_systems.begin(), _systems.end(), &system);
    if (it == _systems.end()) return;
    if (_walking) *it = nullptr;
    else _systems.erase(it);
}

void ParticleWorld::AfterUpdate(float deltaTime) {
    _walking = true;
    const std::size_t count = _systems.size();
    for (std::size_t i = 0; i < count; ++i) {
        ParticleSystem* system = _systems[i];
        // An effect with nothing to emit or move costs nothing (units carry several, mostly idle).
        if (system && system->isPlaying() && system->isActiveAndEnabled())
            ComponentHooks::Guarded([&] { system->Simulate(deltaTime); });
    }
    _walking = false;
    std::erase(_systems, nullptr);
}

} // namespace Engine
