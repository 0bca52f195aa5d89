// Per-frame simulation of the particle effects.
#include "Engine/Particles/ParticleWorld.h"

#include <algorithm>

#include "Engine/Particles/ParticleSystem.h"

namespace Engine {

std::vector<ParticleSystem*> ParticleWorld::systems() const {
    std::vector<ParticleSystem*> living;
    living.reserve(_systems.size() - _holes);
    for (ParticleSystem* system : _systems)
        if (system) living.push_back(system);
    return living;
}

void ParticleWorld::Add(ParticleSystem& system) {
    // Once per system (from its Awake, which runs once): no search of the thousands a battle holds.
    system._slot = _systems.size();
    _systems.push_back(&system);
    if (system.isPlaying()) Wake(system);
}

void ParticleWorld::Wake(ParticleSystem& system) {
    if (system._listed) return;
    system._listed = true;
    system._activeSlot = _active.size();
    _active.push_back(&system);
}

void ParticleWorld::Remove(ParticleSystem& system) {
    if (system._slot >= _systems.size() || _systems[system._slot] != &system) return;
    _systems[system._slot] = nullptr;
    ++_holes;
    if (system._listed) {
        _active[system._activeSlot] = nullptr;
        ++_activeHoles;
        system._listed = false;
    }
    if (!_walking && _holes * 2 > _systems.size()) {
        std::erase(_systems, nullptr);
        _holes = 0;
        for (std::size_t i = 0; i < _systems.size(); ++i) _systems[i]->_slot = i;
    }
}

void ParticleWorld::AfterUpdate(float deltaTime) {
    _walking = true;
    const std::size_t count = _active.size();
    for (std::size_t i = 0; i < count; ++i) {
        ParticleSystem* system = _active[i];
        if (system && system->isPlaying() && system->isActiveAndEnabled())
            ComponentHooks::Guarded([&] { system->Simulate(deltaTime); });
    }
    _walking = false;
    // Keep, in order, what still plays on an active object, and what started during the pass;
    // the rest go idle until they play again (or are enabled again while playing).
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _active.size(); ++i) {
        ParticleSystem* system = _active[i];
        if (!system) continue;
        if (i < count && !(system->isPlaying() && system->isActiveAndEnabled())) {
            system->_listed = false;
            continue;
        }
        system->_activeSlot = kept;
        _active[kept++] = system;
    }
    _active.resize(kept);
    _activeHoles = 0;
    if (_holes * 2 > _systems.size()) {
        std::erase(_systems, nullptr);
        _holes = 0;
        for (std::size_t i = 0; i < _systems.size(); ++i) _systems[i]->_slot = i;
    }
}

} // namespace Engine
