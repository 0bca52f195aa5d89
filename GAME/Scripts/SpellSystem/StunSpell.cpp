// The stun.
#include "GAME/Scripts/SpellSystem/StunSpell.h"

#include "Engine/Core/Transform.h"
#include "GAME/Scripts/Units/UnitBase.h"

namespace GAME::SpellSystem {

// Requires a caster with at least 1 hit point but only the presence of a target; the effect has no
// parent, so it does not follow the target.
void StunSpell::Execute(Units::UnitBase* caster, Units::UnitBase* target) {
    if (!caster || caster->currentHP() < 1) return;
    if (!target) return;
    target->Stun(STUN_TIME);
    SpawnParticle(target->transform().position(), PARTICLE_LIFETIME);
}

} // namespace GAME::SpellSystem
