// The enemy roster: random targets for player units, deaths and the enemy counter.
#pragma once

#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Events/Event.h"
#include "Tessera/Scripts/ComponentInjection/ComponentInjectAttribute.h"

namespace GAME::Player {
class PlayerArmyManager;
}
namespace GAME::Units {
class UnitBase;
}

namespace GAME::Enemies {

class EnemyArmyManager : public Engine::Behaviour {
public:
    // Raised with the number of enemies left after each death.
    Engine::Event<int> OnEnemyArmyCounter;

    // The freshly spawned wave becomes the roster.
    void SetEnemies(std::vector<Engine::Handle<Units::UnitBase>> list);
    // A uniformly random enemy, or null when none is left.
    Units::UnitBase* GetUnit();
    // Out of the roster, counted, destroyed 1.5 s later; every player unit re-targets.
    void KillEnemy(Units::UnitBase* enemy);
    // Every enemy draws a new random target.
    void CheckArmyTargets();
    void StartBattle();

    const std::vector<Engine::Handle<Units::UnitBase>>& enemies() const { return _enemies; }

private:
    Tessera::ComponentInjection::ComponentInject<Player::PlayerArmyManager> _playerArmyManager;
    std::vector<Engine::Handle<Units::UnitBase>> _enemies;
};

} // namespace GAME::Enemies
