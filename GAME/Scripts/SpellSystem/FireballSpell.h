// The fireball: a plain spell, not a component, so no spell manager's list can hold it.
#pragma once

#include "GAME/Scripts/SpellSystem/Interface/ISpell.h"

namespace GAME::SpellSystem {

class FireballSpell : public ISpell {
public:
    static constexpr float COOLDOWN = 5.0f; // seconds
    static constexpr int DAMAGE = 50;

    [[nodiscard]] float Cooldown() const override { return COOLDOWN; }
    [[nodiscard]] float ChanceToUse() const override { return _chanceToUse; }
    [[nodiscard]] float CurrentCooldown() const override { return _currentCooldown; }
    void SetCurrentCooldown(float seconds) override { _currentCooldown = seconds; }
    // A living target takes the damage, and the cast is logged; the caster is not used.
    void Execute(Units::UnitBase* caster, Units::UnitBase* target) override;

private:
    const float _chanceToUse = 0.0f;
    float _currentCooldown = 0.0f;
};

} // namespace GAME::SpellSystem
