// Taking the knife in a sector's zone.
#include "GAME/Scripts/KnifeMiniGame/SectorSystem/SectorTrigger.h"

#include "Engine/Core/Runtime.h"
#include "Engine/Physics2D/Collider2D.h"
#include "GAME/Scripts/KnifeMiniGame/SectorSystem/SectorItem.h"

namespace GAME::KnifeMiniGame::SectorSystem {

// Turns a knife's entry into one hit on the sector. Destroy comes before the hit, and the request
// it leaves on the knife makes a second zone's call return early.
void SectorTrigger::OnTriggerEnter2D(Engine::Collider2D& other) {
    if (!other.CompareTag(kKnifeTag) || other.gameObject().isDestroyRequested()) return;
    Engine::Destroy(other.gameObject());
    sectorItemParent->DetectTrigger();
}

} // namespace GAME::KnifeMiniGame::SectorSystem
