// Mine income.
#include "GAME/Scripts/Buildings/MineBuilding.h"

#include "GAME/Scripts/Factions/FactionController.h"

namespace GAME::Scripts::Buildings {

void MineBuilding::Start() { StartRoutine(Income()); }

Engine::Routine MineBuilding::Income() {
    while (true) {
        co_await Engine::WaitForSeconds{kIncomeInterval};
        // The owner may have gone (or never come) while the routine waited.
        if (Factions::FactionController* faction = owner.get()) faction->AddMoney(_workers * kIncomePerWorker);
    }
}

} // namespace GAME::Scripts::Buildings
