// The stun: the caster's target stands still and strikes nothing for a while.
#pragma once

#include "GAME/Scripts/SpellSystem/SpellBase.h"

namespace GAME::SpellSystem {

class StunSpell : public SpellBase {
public:
    // Seconds of game time the target is stunned: two or so strikes of a common unit lost.
    static constexpr float STUN_TIME = 2.0f;
    static constexpr float PARTICLE_LIFETIME = 5.0f; // seconds the effect object lives

    // Nothing when the caster has fallen or there is no target; otherwise stuns the target and
    // plays the effect where the target stands.
    void Execute(Units::UnitBase* caster, Units::UnitBase* target) override;
};

} // namespace GAME::SpellSystem
