// The archer's grenade.
#include "GAME/Scripts/SpellSystem/ArcherGrenadeSpell.h"

#include "Engine/Core/GameObject.h"
#include "GAME/Scripts/Units/UnitBase.h"

namespace GAME::SpellSystem {

// Spawns the effect under the caster's transform, then resets its rotation so that the parent's
// facing does not turn it; without an effect template there is nothing to reset.
void ArcherGrenadeSpell::Execute(Units::UnitBase* caster, Units::UnitBase* target) {
    (void)target;
    if (!caster || !caster->IsAlive()) return;
    Engine::Transform& body = caster->transform();
    if (Engine::GameObject* effect = SpawnParticle(body.position(), PARTICLE_LIFETIME, &body))
        effect->transform().SetRotation(Engine::Quaternion::identity());
}

} // namespace GAME::SpellSystem
