// The spell manager.
#include "GAME/Scripts/SpellSystem/SpellManager.h"

#include "Engine/Core/Time.h"
#include "Engine/Random/Random.h"
#include "GAME/Scripts/Battle/BattleController.h"
#include "GAME/Scripts/SpellSystem/SpellBase.h"
#include "GAME/Scripts/UI/BattleTextManager.h"
#include "GAME/Scripts/Units/UnitBase.h"
#include "GAME/Scripts/Units/UnitCombat.h"

namespace GAME::SpellSystem {

void SpellManager::Start() { _owner = GetComponent<Units::UnitBase>(); }

Units::UnitBase* SpellManager::FindTarget() const {
    Units::UnitBase* owner = _owner.get();
    if (!owner || !owner->combat) return nullptr;
    return owner->combat->GetTargetUnit();
}

void SpellManager::Cast(SpellBase& spell) {
    spell.Execute(_owner.get(), FindTarget());
    if (UI::BattleTextManager* texts = _battleTextManager.get()) texts->ShowSpellIcon(transform(), spell.skillIcon);
}

void SpellManager::Update() {
    const Battle::BattleController* battle = _battleController.get();
    if (!battle || !battle->isGameStarted) return;
    if (!_timerChecked) {
        _timerChecked = true;
        if (!ServesTimedSpells()) {
            // Nothing for the timer, ever: leave the frame's updates (most managers of a battle
            // carry only on-hit spells, and UseSpell serves those on each strike).
            Behaviour::Update();
            return;
        }
    }
    for (const Engine::Handle<SpellBase>& handle : Spells) {
        SpellBase* spell = handle.get();
        if (!spell) continue; // a spell component removed from the unit
        if (spell->Cooldown() <= 0.0f) return;
        spell->SetCurrentCooldown(spell->CurrentCooldown() - Engine::Time::deltaTime());
        if (spell->CurrentCooldown() > 0.0f) continue;
        Cast(*spell);
        spell->SetCurrentCooldown(spell->Cooldown());
        return;
    }
}

bool SpellManager::ServesTimedSpells() const {
    for (const Engine::Handle<SpellBase>& handle : Spells) {
        const SpellBase* spell = handle.get();
        if (!spell) continue;
        return spell->Cooldown() > 0.0f; // the pass ends at the first on-hit spell
    }
    return false;
}

void SpellManager::UseSpell() {
    if (Spells.empty()) return;
    SpellBase* spell = Spells[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(Spells.size())))].get();
    if (!spell || spell->Cooldown() > 0.0f) return;
    const int draw = Engine::Random::Range(0, 100);
    if (spell->ChanceToUse() < static_cast<float>(draw)) return;
    Cast(*spell);
}

} // namespace GAME::SpellSystem
