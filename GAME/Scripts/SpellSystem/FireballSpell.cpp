// The fireball.
#include "GAME/Scripts/SpellSystem/FireballSpell.h"

#include "Engine/Debug/Log.h"
#include "GAME/Scripts/Units/UnitBase.h"

namespace GAME::SpellSystem {

// Damages a living target even if the caster is dead or absent; with no living target it ends
// before both damage and log.
void FireballSpell::Execute(Units::UnitBase* caster, Units::UnitBase* target) {
    (void)caster;
    if (!target || !target->IsAlive()) return;
    target->TakeDamage(DAMAGE);
    Engine::Debug::Log("Fireball casted!");
}

} // namespace GAME::SpellSystem
