// The heal.
#include "GAME/Scripts/SpellSystem/HealSpell.h"

#include "Engine/Core/Transform.h"
#include "GAME/Scripts/Units/UnitBase.h"

namespace GAME::SpellSystem {

// Heals a living caster, then spawns the effect without a parent, so it stays behind if the caster
// moves on.
void HealSpell::Execute(Units::UnitBase* caster, Units::UnitBase* target) {
    (void)target;
    if (!caster || !caster->IsAlive()) return;
    caster->Heal(HEAL_PERCENT);
    SpawnParticle(caster->transform().position(), PARTICLE_LIFETIME);
}

} // namespace GAME::SpellSystem
