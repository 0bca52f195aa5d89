// A spell a unit can cast: its timing (cooldown, chance) and its effect.
#pragma once

namespace GAME::Units {
class UnitBase;
}

class ISpell {
public:
    virtual ~ISpell() = default;

    // Seconds between casts of a timed spell; 0 marks a spell cast on a hit.
    [[nodiscard]] virtual float Cooldown() const = 0;
    // Percent chance, 0..100, that a spell picked on a hit is cast.
    [[nodiscard]] virtual float ChanceToUse() const = 0;
    // Seconds left until a timed spell fires.
    [[nodiscard]] virtual float CurrentCooldown() const = 0;
    virtual void SetCurrentCooldown(float seconds) = 0;
    // Casts the spell; either unit may be absent or dead, and each spell says what it then does.
    virtual void Execute(GAME::Units::UnitBase* caster, GAME::Units::UnitBase* target) = 0;
};
