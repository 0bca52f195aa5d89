// A place in the world where items are stacked in a regular block: items along a row (x), rows
// one after another (z), layers upwards (y). Items are kept in the order they arrived and given
// back last-in first-out; a concrete place of a game decides when to add and take.
//
// Slot n (0 = the first item), with W = maxWidth rows per layer and L = maxLength items per row:
//   layer = n / (W·L), row = (n mod W·L) / L, column = n mod L
//   position = startPoint's world position + (step.x · column, step.y · layer, step.z · row)
// The offsets run along the world axes: the place's own rotation does not turn the block. There
// is no upper limit: further items go into further layers. A dimension below 1 counts as 1.
#pragma once

#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Transform.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Vector3.h"
#include "Tessera/Scripts/Basic/InterfaceHandle.h"
#include "Tessera/Scripts/Warehouse/IWarehouseItem.h"
#include "Tessera/Scripts/Warehouse/WarehouseException.h"

namespace Tessera::Warehouse {

template <class TItem>
class WarehousePlaceBase : public Engine::Behaviour {
    static_assert(std::is_base_of_v<IWarehouseItem, TItem>, "warehouse items implement IWarehouseItem");

public:
    // Dimensions.
    Engine::Handle<Engine::Transform> startPoint; // world position of slot 0; none: the place's own position
    int maxWidth = 0;                             // rows per layer, >= 1
    int maxLength = 0;                            // items per row, >= 1
    Engine::Vector3 step{0.8f, 0.25f, 0.5f};      // world units: x between items of a row, y between layers, z between rows
    Engine::Quaternion itemRotation = Engine::Quaternion::Euler(0.0f, -90.0f, 0.0f); // world rotation of items that fly in

    [[nodiscard]] int ItemsCount() const { return static_cast<int>(_resourceItems.size()); }

protected:
    // Appends the item and sends it flying into its slot, with this place as its new parent.
    void AddWarehouseItem(TItem& item) {
        _resourceItems.emplace_back(&item);
        item.ThrowToWarehouse(transform(), GetItemPosition(ItemsCount() - 1), itemRotation);
    }

    // Appends the item and stands it in its slot at once, with the world rotation Euler
    // (0°, -90°, 0°) whatever itemRotation says; it keeps its parent.
    void AddWarehouseItemSilently(TItem& item) {
        _resourceItems.emplace_back(&item);
        Engine::Transform& itemTransform = item.GetTransform();
        itemTransform.SetPosition(GetItemPosition(ItemsCount() - 1));
        itemTransform.SetRotation(Engine::Quaternion::Euler(0.0f, -90.0f, 0.0f));
    }

    // Removes and returns the newest item, which stays where it is until the caller sends it on.
    // Null when that item's object was destroyed while it was stored. Raises WarehouseException
    // on an empty place, which stays empty.
    TItem* DetachLastWarehouseItem() {
        if (_resourceItems.empty()) throw WarehouseException("Trying to get item from empty warehouse");
        TItem* item = _resourceItems.back().get();
        _resourceItems.pop_back();
        return item;
    }

    // The world position of slot `index`.
    [[nodiscard]] Engine::Vector3 GetItemPosition(int index) const {
        // Wide: a large block (W·L past the int range) must not overflow.
        const int64_t width = std::max(maxWidth, 1);
        const int64_t length = std::max(maxLength, 1);
        const int64_t n = std::max(index, 0);
        const int64_t layer = n / (width * length);
        const int64_t inLayer = n % (width * length);
        const int64_t row = inLayer / length;
        const int64_t column = inLayer % length;
        const Engine::Transform* start = startPoint.get();
        const Engine::Vector3 origin = start ? start->position() : transform().position();
        return origin + Engine::Vector3{step.x * static_cast<float>(column), step.y * static_cast<float>(layer),
                                        step.z * static_cast<float>(row)};
    }

private:
    std::vector<Basic::InterfaceHandle<TItem>> _resourceItems; // oldest first
};

} // namespace Tessera::Warehouse
