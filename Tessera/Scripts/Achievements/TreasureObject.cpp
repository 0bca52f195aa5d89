// The treasure in the world.
#include "Tessera/Scripts/Achievements/TreasureObject.h"

#include "Engine/Core/Runtime.h"
#include "Tessera/Scripts/Achievements/AchievementManager.h"

namespace Tessera::Achievements {

void TreasureObject::SetData(AchievementManager& achievementManager, const Treasure& treasure) {
    _achievementManager = &achievementManager;
    _treasure = treasure;
}

void TreasureObject::OnTriggerEnter(Engine::Collider& other) {
    if (_claimed || !other.gameObject().CompareTag("Player")) return;
    AchievementManager* manager = _achievementManager.get();
    if (manager && _treasure) manager->ClaimTreasure(*_treasure);
    // Set after the claim: one that failed (a save error) can be tried again by walking in again.
    _claimed = true;
    runtime().Destroy(gameObject());
}

} // namespace Tessera::Achievements
