// The workshop's yard: a warehouse block of crates, filled by the chute beside it and emptied
// onto the character's stack by the loading pad.
#pragma once

#include "Engine/Core/Handle.h"
#include "GAME/Scenes/ArcadeCrate.h"
#include "Tessera/Scripts/Warehouse/WarehousePlaceBase.h"

namespace Tessera::Indicator {
class IntIndicatorBase;
}

namespace GAME::Scenes {

class CrateYard : public Tessera::Warehouse::WarehousePlaceBase<ArcadeCrate> {
public:
    int capacity = 18; // crates the chute fills it up to: maxWidth · maxLength · layers
    Engine::Handle<Tessera::Indicator::IntIndicatorBase> indicator; // shows the count of capacity; may be empty

    [[nodiscard]] bool full() const { return ItemsCount() >= capacity; }
    // The crate flies into the next slot.
    void Store(ArcadeCrate& crate);
    // The crate stands in the next slot at once.
    void StoreSilently(ArcadeCrate& crate);
    // The newest crate, taken out to be sent on; null when the yard is empty.
    [[nodiscard]] ArcadeCrate* Take();

protected:
    void Start() override { Show(); }

private:
    void Show() const;
};

} // namespace GAME::Scenes
