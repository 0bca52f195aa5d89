// A player unit: shows heal numbers, leaves the player's roster on death, targets enemies.
#pragma once

#include "GAME/Scripts/Units/UnitBase.h"

namespace GAME::Enemies {
class EnemyArmyManager;
}
namespace GAME::Player {
class PlayerArmyManager;
}
namespace GAME::UI {
class BattleTextManager;
}

namespace GAME::Units {

class Warrior : public UnitBase {
public:
    void FindNewTarget() override;
    // The attack sound by kind, long mode with random pitch and volume: an Archer plays
    // SwordAttack, the Hero HeroAttack, every other kind ArcherAttack.
    void AfterAttack() override;

protected:
    void ShowDamageText(float damage) override { (void)damage; }
    void ShowHealText(float heal) override;
    void KillFromArmy() override;

    Tessera::ComponentInjection::ComponentInject<UI::BattleTextManager> _battleTextManager;
    Tessera::ComponentInjection::ComponentInject<Player::PlayerArmyManager> _playerArmyManager;
    Tessera::ComponentInjection::ComponentInject<Enemies::EnemyArmyManager> _enemyArmyManager;
};

} // namespace GAME::Units
