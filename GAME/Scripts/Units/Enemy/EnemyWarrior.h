// An enemy unit: shows damage numbers, leaves the enemy roster on death, targets player units.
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

namespace GAME::Units::Enemy {

class EnemyWarrior : public UnitBase {
public:
    void FindNewTarget() override;
    void AfterAttack() override {} // enemies make no attack sound

protected:
    void ShowDamageText(float damage) override;
    void ShowHealText(float heal) override { (void)heal; }
    void KillFromArmy() override;

    Tessera::ComponentInjection::ComponentInject<UI::BattleTextManager> _battleTextManager;
    Tessera::ComponentInjection::ComponentInject<Player::PlayerArmyManager> _playerArmyManager;
    Tessera::ComponentInjection::ComponentInject<Enemies::EnemyArmyManager> _enemyArmyManager;
};

} // namespace GAME::Units::Enemy
