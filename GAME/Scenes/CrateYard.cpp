// The workshop's yard.
#include "GAME/Scenes/CrateYard.h"

#include "Tessera/Scripts/Indicator/IntIndicatorBase.h"

namespace GAME::Scenes {

void CrateYard::Store(ArcadeCrate& crate) {
    AddWarehouseItem(crate);
    Show();
}

void CrateYard::StoreSilently(ArcadeCrate& crate) {
    AddWarehouseItemSilently(crate);
    Show();
}

ArcadeCrate* CrateYard::Take() {
    // Taking from an empty place is an error of the place: ask only while it holds crates. A
    // crate destroyed while stored is skipped.
    ArcadeCrate* crate = nullptr;
    while (!crate && ItemsCount() > 0) crate = DetachLastWarehouseItem();
    Show();
    return crate;
}

void CrateYard::Show() const {
    if (Tessera::Indicator::IntIndicatorBase* shown = indicator.get()) shown->SetValue(ItemsCount(), capacity);
}

} // namespace GAME::Scenes
