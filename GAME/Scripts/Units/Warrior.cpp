// Player and enemy units' side-specific behaviour.
#include "GAME/Scripts/Units/Warrior.h"

#include "GAME/Scripts/Audio/AudioManager.h"
#include "GAME/Scripts/Enemies/EnemyArmyManager.h"
#include "GAME/Scripts/Player/PlayerArmyManager.h"
#include "GAME/Scripts/UI/BattleTextManager.h"
#include "GAME/Scripts/Units/Enemy/EnemyWarrior.h"
#include "GAME/Scripts/Units/UnitCombat.h"

namespace GAME::Units {

// Supplies the parts of unit behaviour that differ between the player's side and the enemy's. Each
// side takes its target from the opposing army manager and, in KillFromArmy, hands itself to its
// own. The result of GetUnit goes straight to SetTarget, which ignores null, so an empty answer
// leaves the previous target in place.
void Warrior::FindNewTarget() { combat->SetTarget(_enemyArmyManager->GetUnit()); }

void Warrior::AfterAttack() {
    Audio::SoundClip clip = Audio::SoundClip::ArcherAttack;
    if (unitType == UnitType::Archer) clip = Audio::SoundClip::SwordAttack;
    else if (unitType == UnitType::Hero) clip = Audio::SoundClip::HeroAttack;
    _audioManager->PlayLongSound(clip, true, true);
}

void Warrior::ShowHealText(float heal) { _battleTextManager->ShowHealText(transform(), heal); }

void Warrior::KillFromArmy() { _playerArmyManager->KillUnit(this); }

} // namespace GAME::Units

namespace GAME::Units::Enemy {

void EnemyWarrior::FindNewTarget() { combat->SetTarget(_playerArmyManager->GetUnit()); }

// Damage numbers are drawn for this side, whereas Warrior overrides the same method with an empty
// body.
void EnemyWarrior::ShowDamageText(float damage) { _battleTextManager->ShowDamageText(transform(), damage); }

void EnemyWarrior::KillFromArmy() { _enemyArmyManager->KillEnemy(this); }

} // namespace GAME::Units::Enemy
