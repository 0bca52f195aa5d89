// Warehouse places: the slot of every item of a full block and the next layer, last in first
// out, silent adds, an empty place, and dimensions left at 0.
#include "Tessera/Scripts/Warehouse/WarehousePlaceBase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Core/Runtime.h"

namespace {

using namespace Tessera::Warehouse;
using Engine::Quaternion;
using Engine::Vector3;

// An item that records where it was sent instead of flying there.
class Crate : public Engine::Behaviour, public IWarehouseItem {
public:
    // The parent is kept as a pointer so that a test can compare it by identity with the place's
    // transform.
    struct Flight {
        std::string to;
        Engine::Transform* parent;
        Vector3 position;
        Quaternion rotation;
    };
    std::vector<Flight> flights;

    // Like the other two throws, this only notes the request. The crate's own transform is neither
    // moved nor given a new parent, so any change there must come from the place.
    void ThrowToPlayer(Engine::Transform& parent, Vector3 position, Quaternion rotation) override {
        flights.push_back({"player", &parent, position, rotation});
    }
    // The flag and the callback are left out of the record, and the callback is never called.
    void ThrowToPlatform(Engine::Transform& parent, Vector3 position, Quaternion rotation, bool,
                         Tessera::ScriptedAnimation::ScriptedAnimationCallback) override {
        flights.push_back({"platform", &parent, position, rotation});
    }
    void ThrowToWarehouse(Engine::Transform& parent, Vector3 position, Quaternion rotation) override {
        flights.push_back({"warehouse", &parent, position, rotation});
    }
    Engine::Transform& GetTransform() override { return transform(); }
};

// A place that a test drives directly.
class Shelf : public WarehousePlaceBase<Crate> {
public:
    // These three only forward to the base, so the tests exercise its slot and stack logic
    // unchanged.
    void Add(Crate& crate) { AddWarehouseItem(crate); }
    void AddSilently(Crate& crate) { AddWarehouseItemSilently(crate); }
    Crate* Take() { return DetachLastWarehouseItem(); }
};

class WarehousePlaceTest : public testing::Test {
protected:
    Engine::Runtime runtime;
    // The order of these members matters: the place needs the runtime, and the shelf and the start
    // point need the place.
    Engine::GameObject& placeObject = runtime.CreateObject("shelf");
    Shelf& shelf = placeObject.AddComponent<Shelf>();
    Engine::GameObject& start = runtime.CreateObject("slot 0", &placeObject.transform());

    void SetUp() override {
        placeObject.transform().SetRotation(Quaternion::Euler(0, 30, 0)); // the block ignores the place's turn
        start.transform().SetPosition({10.0f, 2.0f, -4.0f});
        shelf.startPoint = &start.transform();
        // With these values a layer holds 2 * 3 = 6 items. maxLength is the number of slots along
        // x, and maxWidth the number of such rows along z.
        shelf.maxWidth = 2;
        shelf.maxLength = 3;
    }

    Crate& MakeCrate() { return runtime.CreateObject("crate").AddComponent<Crate>(); }
};

// The tolerance absorbs the rounding from adding offsets to the start position. Checking each axis
// on its own shows which one is off.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

// Slot n lies at x = 0.8 * (n % 3), z = 0.5 * (n / 3 % 2) and y = 0.25 * (n / 6), using
// whole-number division. Slot 4 gives (0.8, 0, 0.5); slot 7 is the second one in the upper layer,
// (0.8, 0.25, 0).
TEST_F(WarehousePlaceTest, AFullBlockFillsRowsThenRowsThenStartsALayerAbove) {
    const Vector3 offsets[] = {{0.0f, 0.0f, 0.0f}, {0.8f, 0.0f, 0.0f}, {1.6f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.5f},
                               {0.8f, 0.0f, 0.5f}, {1.6f, 0.0f, 0.5f}, {0.0f, 0.25f, 0.0f}, {0.8f, 0.25f, 0.0f}};
    shelf.itemRotation = Quaternion::Euler(0, 45, 0);
    for (std::size_t n = 0; n < std::size(offsets); ++n) {
        SCOPED_TRACE("slot " + std::to_string(n));
        Crate& crate = MakeCrate();
        shelf.Add(crate);
        ASSERT_EQ(crate.flights.size(), 1u);
        EXPECT_EQ(crate.flights[0].to, "warehouse");
        EXPECT_EQ(crate.flights[0].parent, &placeObject.transform());
        // The offset is added along the world axes although the place is turned by 30 degrees,
        // while the parent handed over is still the place itself.
        ExpectNear(crate.flights[0].position, start.transform().position() + offsets[n]);
        EXPECT_EQ(crate.flights[0].rotation, Quaternion::Euler(0, 45, 0));
    }
    EXPECT_EQ(shelf.ItemsCount(), 8);
}

TEST_F(WarehousePlaceTest, ItemsComeBackLastInFirstOutAndAFreedSlotIsReused) {
    Crate& first = MakeCrate();
    Crate& second = MakeCrate();
    Crate& third = MakeCrate();
    shelf.Add(first);
    shelf.Add(second);
    shelf.Add(third);
    EXPECT_EQ(shelf.Take(), &third);
    EXPECT_EQ(third.flights.size(), 1u) << "taking does not move the item";
    EXPECT_EQ(shelf.Take(), &second);
    Crate& fourth = MakeCrate();
    shelf.Add(fourth);
    // Two takes leave one item, so the fourth crate gets index 1, as the second did. The slot
    // follows from the count alone, so the positions can be compared exactly.
    EXPECT_EQ(fourth.flights[0].position, second.flights[0].position);
    EXPECT_EQ(shelf.Take(), &fourth);
    EXPECT_EQ(shelf.Take(), &first);
    EXPECT_EQ(shelf.ItemsCount(), 0);
}

TEST_F(WarehousePlaceTest, TakingFromAnEmptyPlaceRaisesAndLeavesItEmpty) {
    try {
        (void)shelf.Take();
        FAIL() << "no exception";
    } catch (const WarehouseException& error) {
        EXPECT_STREQ(error.what(), "Trying to get item from empty warehouse");
    }
    // The failed take must not lower the count below zero, which would shift the slot of the next
    // item.
    EXPECT_EQ(shelf.ItemsCount(), 0);
}

TEST_F(WarehousePlaceTest, ASilentAddStandsTheItemInItsSlotAtOnceWithTheFixedRotation) {
    shelf.itemRotation = Quaternion::Euler(0, 45, 0);
    // Fills slot 0 by the ordinary route, so the silent add must land in slot 1, at x + 0.8. Both
    // kinds of add share one count.
    shelf.Add(MakeCrate());
    Crate& crate = MakeCrate();
    Engine::Transform* parentBefore = crate.transform().parent();
    shelf.AddSilently(crate);
    EXPECT_TRUE(crate.flights.empty());
    ExpectNear(crate.transform().position(), start.transform().position() + Vector3{0.8f, 0.0f, 0.0f});
    EXPECT_EQ(crate.transform().rotation(), Quaternion::Euler(0, -90, 0)) << "itemRotation is not consulted";
    // Unlike a throw, which is handed the place as parent, a silent add sets only position and
    // rotation.
    EXPECT_EQ(crate.transform().parent(), parentBefore);
    EXPECT_EQ(shelf.ItemsCount(), 2);
}

TEST_F(WarehousePlaceTest, AnItemDestroyedWhileStoredComesBackAsNothing) {
    Crate& crate = MakeCrate();
    shelf.Add(crate);
    runtime.Destroy(crate.gameObject());
    // The destruction has to finish before the take. The entry is still stored then, so taking it
    // removes it and returns null, whereas an empty place throws. Callers of the take have to
    // handle both.
    runtime.Step(0.02f);
    EXPECT_EQ(shelf.Take(), nullptr);
    EXPECT_EQ(shelf.ItemsCount(), 0);
}

// A dimension of 0 works like 1, with no division by zero: each layer holds one item, so the third
// crate stands at 0.25 * 2 = 0.5 above the start point.
TEST_F(WarehousePlaceTest, DimensionsLeftAtZeroStackASingleColumn) {
    shelf.maxWidth = 0;
    shelf.maxLength = 0;
    for (int n = 0; n < 3; ++n) {
        Crate& crate = MakeCrate();
        shelf.Add(crate);
        ExpectNear(crate.flights[0].position, start.transform().position() + Vector3{0.0f, 0.25f * static_cast<float>(n), 0.0f});
    }
}

} // namespace
