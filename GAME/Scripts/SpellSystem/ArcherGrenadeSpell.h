// The archer's grenade: a blast effect carried on the caster; it deals no damage by itself.
#pragma once

#include "GAME/Scripts/SpellSystem/SpellBase.h"

namespace GAME::SpellSystem {

class ArcherGrenadeSpell : public SpellBase {
public:
    static constexpr float PARTICLE_LIFETIME = 5.0f; // seconds the effect object lives

    // A living caster gets the effect as a child that goes where it goes, upright in the world
    // whichever way the caster faces; the target is not used.
    void Execute(Units::UnitBase* caster, Units::UnitBase* target) override;
};

} // namespace GAME::SpellSystem
