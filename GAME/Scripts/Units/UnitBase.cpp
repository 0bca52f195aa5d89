// Unit hit points, healing, stuns and death.
#include "GAME/Scripts/Units/UnitBase.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Navigation/NavMeshAgent.h"
#include "Engine/Particles/ParticleSystem.h"
#include "Engine/Random/Random.h"
#include "Engine/UI/Slider.h"
#include "GAME/Scripts/Audio/AudioManager.h"
#include "GAME/Scripts/SpellSystem/SpellManager.h"
#include "GAME/Scripts/Units/UnitAnimator.h"
#include "GAME/Scripts/Units/UnitCombat.h"
#include "GAME/Scripts/Units/UnitMovement.h"
#include "GAME/Scripts/Units/UnitView.h"

namespace GAME::Units {

using Audio::AudioManager;
using Audio::SoundClip;

// Keeps a unit's hit points and passes their changes on to its parts. Awake finds the sibling
// components and must run before Init, which uses combat and movement unchecked. TakeDamage and
// Heal change the points, refresh the bar and leave the number shown to the derived class; a hit
// that brings them to 0 goes on to Die, which ends in KillFromArmy. Stun halts the movement and
// leaves a routine to resume it.
void UnitBase::Awake() {
    combat = GetComponent<UnitCombat>();
    movement = GetComponent<UnitMovement>();
    unitView = GetComponent<UnitView>();
    _spellSystem = GetComponent<SpellSystem::SpellManager>();
    _unitAnimator = GetComponent<Scripts::Units::UnitAnimator>();
}

void UnitBase::Init(int baseHP, int damage, float attackSpeed, float rangeAttack, int unitLevel,
                    std::shared_ptr<const Engine::Sprite> unitTypeIcon) {
    _baseHP = baseHP;
    _currentHP = baseHP;
    combat->Init(rangeAttack, attackSpeed, damage);
    movement->SetStoppingDistance(rangeAttack - 0.5f);
    if (unitView) unitView->SetUnitInfo(std::move(unitTypeIcon), unitLevel);
}

void UnitBase::TakeDamage(int amount) {
    // Keeps further hits on a dead unit from running Die, and with it KillFromArmy, a second time.
    if (_currentHP <= 0) return;
    _currentHP -= amount;
    if (hitParticle) hitParticle->Play();
    UpdateHPView();
    // Only the shown number varies: amount - 1, amount or amount + 1.
    ShowDamageText(static_cast<float>(Engine::Random::Range(amount - 1, amount + 2)));
    // Comes after UpdateHPView, which switches the bar on: the other way round, a dead unit's bar
    // would be shown again.
    if (_currentHP <= 0) Die();
}

void UnitBase::UpdateHPView() {
    if (!hpSlider) return;
    hpSlider->gameObject().SetActive(true);
    // Integer division would give 0 for any value from 0 up to just below the maximum; as floats,
    // 30 of 120 gives 0.25.
    hpSlider->SetValue(static_cast<float>(_currentHP) / static_cast<float>(_baseHP));
}

void UnitBase::Die() {
    if (_unitAnimator) _unitAnimator->Die();
    if (hpSlider) hpSlider->gameObject().SetActive(false);
    movement->Die();
    KillFromArmy();
}

void UnitBase::Heal(int amount) {
    _audioManager->PlayLongSound(SoundClip::HealSpell, AudioManager::AudioSpace::General);
    // Worked out in float, since amount / 100 in integers would be 0 below 100: 25 percent of 90
    // is 22.5, cut to 22.
    const int heal = static_cast<int>(static_cast<float>(amount) / 100.0f * static_cast<float>(_baseHP));
    _currentHP += heal;
    ShowHealText(static_cast<float>(heal));
    UpdateHPView();
}

void UnitBase::Stun(float time) {
    _audioManager->PlayLongSound(SoundClip::StunSpell, AudioManager::AudioSpace::General);
    movement->Stop();
    IsStun = true;
    StartRoutine(DebuffStun(time));
}

namespace {
// A prefetch is only a hint to the processor and changes no value; each step moves on 64 bytes.
void Fetch(const void* object, int lines) {
    for (int line = 0; line < lines; ++line) __builtin_prefetch(static_cast<const char*>(object) + 64 * line);
}
} // namespace

void FetchAheadForTargeting(const std::vector<Engine::Handle<UnitBase>>& units, std::size_t i) {
    // Each stage reads what the one before fetched: the unit six places ahead, its combat,
    // movement and badge view three ahead, the agent and the badge at the next place.
    const std::size_t n = units.size();
    // Each stage has its own bound, so the far ones drop out first near the end: with n = 10 and i
    // = 5, place 11 is skipped while 8 and 6 are still fetched.
    if (i + 6 < n)
        if (const UnitBase* unit = units[i + 6].get()) Fetch(unit, 2);
    if (i + 3 < n)
        if (const UnitBase* unit = units[i + 3].get()) {
            if (const UnitCombat* combat = unit->combat.get()) Fetch(combat, 3);
            if (const UnitMovement* movement = unit->movement.get()) Fetch(movement, 2);
            if (const UnitView* view = unit->unitView.get()) Fetch(view, 2);
        }
    if (i + 1 < n)
        if (const UnitBase* unit = units[i + 1].get()) {
            if (const UnitMovement* movement = unit->movement.get())
                if (const Engine::NavMeshAgent* agent = movement->agent()) Fetch(agent, 2);
            if (const UnitView* view = unit->unitView.get())
                if (const Engine::GameObject* badge = view->unitInfoWrapper.get()) Fetch(badge, 1);
        }
}

Engine::Routine UnitBase::DebuffStun(float time) {
    co_await Engine::WaitForSeconds{time};
    // The wait spans frames, so the handle is tested again after it.
    if (movement) movement->Resume();
    IsStun = false;
}

} // namespace GAME::Units
