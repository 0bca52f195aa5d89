// A unit's attack loop: strike the target whenever it is in reach and the cooldown has run out,
// and perhaps cast a spell after each strike.
#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"

namespace Engine {
class ParticleSystem;
class Transform;
} // namespace Engine
namespace GAME::Scripts::Units {
class UnitAnimator;
}
namespace GAME::SpellSystem {
class SpellManager;
}

namespace GAME::Units {

class UnitBase;
class UnitMovement;

class UnitCombat : public Engine::Behaviour {
public:
    Engine::Handle<Engine::ParticleSystem> attackParticle; // may be absent

    // Takes its siblings (owner, animator, movement, spell manager) and the three battle values.
    void Init(float range, float attackSpeed, int damage);
    // An empty unit keeps the previous target; otherwise the unit chases the new one.
    void SetTarget(UnitBase* unit);
    UnitBase* GetTargetUnit() const { return _targetUnit.get(); }

    float attackRange() const { return _attackRange; }
    float attackSpeed() const { return _attackSpeed; }
    int damage() const { return _damage; }
    float attackCooldown() const { return _attackCooldown; }

protected:
    void Awake() override { TakeSiblings(); }
    // Every frame: nothing without a target, while dead or stunned, or out of reach (the
    // cooldown only runs in reach); otherwise attack when the cooldown is over.
    void Update() override;

private:
    void TakeSiblings();
    void Attack();

    // What every frame reads comes first, in the lines the frame's pass fetches ahead.
    float _attackRange = 3.0f;
    float _attackSpeed = 1.0f; // seconds between attacks
    float _attackCooldown = 0.0f;
    int _damage = 10;
    Engine::Handle<Engine::Transform> _targetTransform;
    Engine::Handle<UnitBase> _owner;
    Engine::Handle<UnitBase> _targetUnit;
    Engine::Handle<Scripts::Units::UnitAnimator> _animator;
    Engine::Handle<UnitMovement> _movement;
    Engine::Handle<SpellSystem::SpellManager> _spellManager; // may be absent
};

} // namespace GAME::Units
