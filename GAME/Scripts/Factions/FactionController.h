// One faction of a scene: who controls it, its team and level, its money and its buildings.
#pragma once

#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "GAME/Scripts/Factions/ControlType.h"
#include "Tessera/Scripts/ComponentInjection/ComponentInjectAttribute.h"

namespace GAME::Basic {
class Wallet;
}
namespace GAME::Scripts::Buildings {
class Building;
}

namespace GAME::Scripts::Factions {

// The player's faction mirrors every change of its money into the wallet's soft currency (stored
// and announced at once), so its mines pay into the money the upgrade screen spends; computer
// factions keep their money to themselves. The money lives as long as the scene.
class FactionController : public Engine::Behaviour {
public:
    ControlType controlType = ControlType::AI;
    int teamID = 0;
    int factionLevel = 0;
    std::vector<Engine::Handle<Buildings::Building>> buildings;

    // The starting balance, set with the scene before the faction wakes.
    void SetStartMoney(int money) { _money = money; }
    // The faction's money.
    [[nodiscard]] int GetMoney() const { return _money; }

    // Makes this faction the owner of every building in `buildings`, in order.
    void Init();
    void AddMoney(int amount);
    // Spends when the balance covers the amount; false, changing nothing, when it does not.
    [[nodiscard]] bool SpendMoney(int amount);

private:
    // The wallet mirror: the player's faction only.
    void PlayerAddMoney(int amount);

    Tessera::ComponentInjection::ComponentInject<Basic::Wallet> _wallet;
    int _money = 0;
};

} // namespace GAME::Scripts::Factions
