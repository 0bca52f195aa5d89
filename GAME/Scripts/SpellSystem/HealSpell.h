// The heal: the caster heals itself by a share of its maximum hit points.
#pragma once

#include "GAME/Scripts/SpellSystem/SpellBase.h"

namespace GAME::SpellSystem {

class HealSpell : public SpellBase {
public:
    static constexpr int HEAL_PERCENT = 30;            // of the caster's maximum hit points
    static constexpr float PARTICLE_LIFETIME = 2.0f;   // seconds the effect object lives

    // A living caster heals itself and the effect plays where it stands; the target is not used.
    void Execute(Units::UnitBase* caster, Units::UnitBase* target) override;
};

} // namespace GAME::SpellSystem
