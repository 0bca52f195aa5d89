// Setting up the factions.
#include "GAME/Scripts/Factions/FactionManager.h"

#include "GAME/Scripts/Factions/FactionController.h"

namespace GAME::Scripts::Factions {

// Hands out building ownership during Awake by calling each faction's Init, passing over handles
// that are empty.
void FactionManager::Awake() {
    if (FactionController* player = playerFactionController.get()) player->Init();
    for (const auto& faction : aiFactions)
        if (FactionController* ai = faction.get()) ai->Init();
}

} // namespace GAME::Scripts::Factions
