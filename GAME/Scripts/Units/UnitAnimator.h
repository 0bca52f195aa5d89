// Drives a unit's animator: idle out of step, run while moving, the attack layer's fade, death.
#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"

namespace Engine {
class Animator;
class NavMeshAgent;
} // namespace Engine

namespace GAME::Scripts::Units {

class UnitAnimator : public Engine::Behaviour {
public:
    Engine::Handle<Engine::Animator> animator; // set on the template

    // Full weight on the attack layer, which then fades out over 2 s; fires "attack".
    void Attack();
    // Fires "die".
    void Die();
    float layerWeight() const { return _layerWeight; }

protected:
    // Starts "Idle" on layer 0 at a random normalised time in 0..0.8.
    void Awake() override;
    void Update() override;

private:
    Engine::Handle<Engine::NavMeshAgent> _agent;
    float _layerWeight = 0.0f; // weight of the attack layer
    int _running = -1;         // the "run" last set: 0, 1, or -1 before the first frame
};

} // namespace GAME::Scripts::Units
