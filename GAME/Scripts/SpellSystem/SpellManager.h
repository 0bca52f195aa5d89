// A unit's spells: timed ones cast on their own timers once the battle has started, and one
// on-hit spell perhaps cast after each of the unit's strikes; every cast shows its icon.
#pragma once

#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Tessera/Scripts/ComponentInjection/ComponentInjectAttribute.h"

namespace GAME::Battle {
class BattleController;
}
namespace GAME::UI {
class BattleTextManager;
}
namespace GAME::Units {
class UnitBase;
}

namespace GAME::SpellSystem {

class SpellBase;

// Every frame of a started battle (BattleController::isGameStarted), in list order:
//  1. a spell without a cooldown (0 or less: an on-hit spell) ends the pass, so spells after the
//     first on-hit one are never timed;
//  2. otherwise its timer runs down by the frame time, and a timer still above 0 passes on to
//     the next spell;
//  3. a timer at or below 0 casts its spell at the owner's current target, starts again from
//     the spell's cooldown, shows the icon, and ends the pass: at most one timed cast a frame,
//     and a spell behind it whose timer is also due waits for the next frame, uncounted.
// A unit that has died keeps its timers until its object goes: its casts do nothing, but their
// icons still show. The list and the spells' cooldowns are the template's: in the first battle
// frame, a manager whose pass would end before any timed spell leaves the frame's updates for
// good (so spells removed or retuned later do not bring it back).
class SpellManager : public Engine::Behaviour {
public:
    std::vector<Engine::Handle<SpellBase>> Spells; // filled on the unit template; at least one

    // After every strike of the unit: picks one spell at random (each equally likely); a timed
    // pick does nothing; an on-hit pick is cast when a draw r of 0..99 is at most its chance
    // (so a chance of c casts in c + 1 of 100 draws). An empty list does nothing.
    void UseSpell();

protected:
    void Start() override;
    void Update() override;

private:
    // The owner's current combat target; may be absent or dead.
    [[nodiscard]] Units::UnitBase* FindTarget() const;
    void Cast(SpellBase& spell);
    // Whether the per-frame pass reaches a timed spell before the first on-hit one.
    [[nodiscard]] bool ServesTimedSpells() const;

    Tessera::ComponentInjection::ComponentInject<Battle::BattleController> _battleController;
    Tessera::ComponentInjection::ComponentInject<UI::BattleTextManager> _battleTextManager;
    Engine::Handle<Units::UnitBase> _owner; // taken on the first frame
    bool _timerChecked = false;             // the first battle frame has looked at the list
};

} // namespace GAME::SpellSystem
