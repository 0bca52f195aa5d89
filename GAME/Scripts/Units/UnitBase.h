// The fighting unit: hit points, damage taken, healing, stuns and death.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "GAME/Scripts/Units/UnitType.h"
#include "Tessera/Scripts/ComponentInjection/ComponentInjectAttribute.h"

namespace Engine {
class ParticleSystem;
class Slider;
class Sprite;
} // namespace Engine

namespace GAME::Audio {
class AudioManager;
}
namespace GAME::Scripts::Units {
class UnitAnimator;
}
namespace GAME::SpellSystem {
class SpellManager;
}

namespace GAME::Units {

class UnitCombat;
class UnitMovement;
class UnitView;

class UnitBase : public Engine::Behaviour {
public:
    UnitType unitType = UnitType::WarriorLight;
    bool IsStun = false;

private:
    // Beside IsStun: the unit's combat reads the three every frame, one cache line for them.
    int _baseHP = 0;
    int _currentHP = 0;

public:
    Engine::Handle<UnitCombat> combat;
    Engine::Handle<UnitMovement> movement;
    Engine::Handle<UnitView> unitView;             // may be absent
    Engine::Handle<Engine::Slider> hpSlider;        // health bar; may be absent
    Engine::Handle<Engine::ParticleSystem> hitParticle; // played on every hit; may be absent

    bool IsAlive() const { return _currentHP > 0; }
    int currentHP() const { return _currentHP; }
    int baseHP() const { return _baseHP; }
    SpellSystem::SpellManager* spellSystem() const { return _spellSystem.get(); }

    // Battle values: hit points (current and maximum), combat values, the stopping distance
    // (rangeAttack - 0.5) and the badge.
    virtual void Init(int baseHP, int damage, float attackSpeed, float rangeAttack, int unitLevel,
                      std::shared_ptr<const Engine::Sprite> unitTypeIcon);
    // Loses exactly `amount` hit points (a dead unit ignores it), shows a number within one of
    // it, and dies at 0 or below.
    virtual void TakeDamage(int amount);
    virtual void FindNewTarget() = 0;
    virtual void AfterAttack() = 0;
    // Heals `amount` percent of the maximum hit points, truncated; not capped at the maximum.
    void Heal(int amount);
    // Stops moving and attacking for `time` seconds of game time.
    void Stun(float time);

protected:
    Tessera::ComponentInjection::ComponentInject<Audio::AudioManager> _audioManager;

    void Awake() override;
    virtual void UpdateHPView();
    virtual void ShowDamageText(float damage) = 0;
    virtual void ShowHealText(float heal) = 0;
    virtual void KillFromArmy() = 0;
    virtual void Die();
    Engine::Routine DebuffStun(float time);

private:
    Engine::Handle<SpellSystem::SpellManager> _spellSystem; // found at creation; may be absent
    int _level = 0; // not read by the logic
    Engine::Handle<Scripts::Units::UnitAnimator> _unitAnimator;
};

// Every unit of a roster draws a new target after every death, and each retarget reads the unit,
// its combat, movement, agent and badge, all over memory: called before the unit at `i` does, it
// fetches those of the units a few places after it meanwhile.
void FetchAheadForTargeting(const std::vector<Engine::Handle<UnitBase>>& units, std::size_t i);

} // namespace GAME::Units
