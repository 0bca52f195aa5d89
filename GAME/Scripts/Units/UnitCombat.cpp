// The attack loop.
#include "GAME/Scripts/Units/UnitCombat.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Time.h"
#include "Engine/Particles/ParticleSystem.h"
#include "GAME/Scripts/SpellSystem/SpellManager.h"
#include "GAME/Scripts/Units/UnitAnimator.h"
#include "GAME/Scripts/Units/UnitBase.h"
#include "GAME/Scripts/Units/UnitMovement.h"
#include "GAME/Scripts/Units/UnitView.h"

namespace GAME::Units {

// Drives a unit's fight by polling. Init collects the sibling components and the battle values,
// SetTarget chooses whom to chase, and Update calls Attack once the target is in reach and the
// cooldown is spent. SetTarget stores the unit and its transform together: Update measures
// distance with the transform, and Attack deals damage through the unit.
void UnitCombat::TakeSiblings() {
    _owner = GetComponent<UnitBase>();
    _animator = GetComponent<Scripts::Units::UnitAnimator>();
    _movement = GetComponent<UnitMovement>();
    _spellManager = GetComponent<SpellSystem::SpellManager>();
}

void UnitCombat::Init(float range, float attackSpeed, int damage) {
    TakeSiblings();
    _attackRange = range;
    _attackSpeed = attackSpeed;
    _damage = damage;
}

void UnitCombat::SetTarget(UnitBase* unit) {
    if (!unit) return;
    _targetUnit = unit;
    _targetTransform = &unit->transform();
    if (_movement) _movement->FollowTarget(&unit->transform());
    if (_owner && _owner->unitView) _owner->unitView->HideInfo();
}

void UnitCombat::Update() {
    Engine::Transform* target = _targetTransform.get();
    if (!target) return;
    if (!_owner || _owner->currentHP() <= 0 || _owner->IsStun) return;
    if (Engine::Vector3::Distance(transform().position(), target->position()) > _attackRange) return;
    // The cooldown starts at 0, so the first strike in reach is immediate. With _attackSpeed 1.0
    // and frames of 0.25 s, four frames count it down to 0 and the fifth strikes; a larger value
    // means slower attacks.
    if (_attackCooldown <= 0.0f) {
        Attack();
        _attackCooldown = _attackSpeed;
    } else {
        _attackCooldown -= Engine::Time::deltaTime();
    }
}

void UnitCombat::Attack() {
    UnitBase* target = _targetUnit.get();
    if (!target) return;
    transform().LookAt(target->transform().position());
    if (_animator) _animator->Attack();
    target->TakeDamage(_damage);
    // _owner needs no check here, because Update is the only caller and returns earlier when it is
    // empty.
    _owner->AfterAttack();
    if (attackParticle) attackParticle->Play();
    if (_spellManager) _spellManager->UseSpell();
}

} // namespace GAME::Units
