// The trigger zone of a wheel sector: a knife that enters it is taken and the sector is hit.
#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"

namespace GAME::KnifeMiniGame::SectorSystem {

class SectorItem;

// Lies on an object with a 2D trigger collider.
class SectorTrigger : public Engine::Behaviour {
public:
    static constexpr const char* kKnifeTag = "PlayerObjectMiniGame";

    Engine::Handle<SectorItem> sectorItemParent; // the sector this zone belongs to

protected:
    // Takes a collider tagged as the knife: destroys its object and hits the sector. A knife
    // already taken (it touched two zones in one step, or was taken away this frame) is left
    // alone, so one throw pays once.
    void OnTriggerEnter2D(Engine::Collider2D& other) override;
};

} // namespace GAME::KnifeMiniGame::SectorSystem
