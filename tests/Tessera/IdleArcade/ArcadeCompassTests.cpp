// The arcade compass: hidden until it has a target, pointing while the target is farther than
// its distance and hiding its visible part from that distance in, level targets, and targets
// captured once.
#include "Tessera/Scripts/IdleArcade/ArcadeCompass.h"

#include <gtest/gtest.h>

#include "Engine/Core/Runtime.h"

namespace {

using Engine::Vector3;
using Tessera::IdleArcade::ArcadeCompass;

// Places an arrow under a player, gives the compass targets and checks after a frame what is shown
// and where the arrow points. Two objects are switched separately: the arrow, which is hidden
// while there is nothing to point at, and its child mesh, which is hidden when the target is near.
// SetTarget and RemoveTarget change the target, and the next step brings the mesh and direction up
// to date.
class ArcadeCompassTest : public testing::Test {
protected:
    Engine::Runtime runtime;
    Engine::GameObject* arrow = nullptr;
    Engine::GameObject* visible = nullptr;
    ArcadeCompass* compass = nullptr;

    void SetUp() override {
        Engine::Runtime::BuildScope build(runtime); // the compass wakes with its fields set
        Engine::GameObject& player = runtime.CreateObject("player");
        arrow = &runtime.CreateObject("arrow", &player.transform());
        // At height 1, not 0, so that a test can tell the arrow's own height from a default of
        // zero.
        arrow->transform().SetPosition({0.0f, 1.0f, 0.0f});
        // A child of the arrow, so it can be hidden while the arrow stays active and keeps its
        // direction.
        visible = &runtime.CreateObject("arrow mesh", &arrow->transform());
        compass = &player.AddComponent<ArcadeCompass>();
        compass->compassObject = &arrow->transform();
        compass->visibleObject = visible;
    }
};

TEST_F(ArcadeCompassTest, AFreshCompassIsHidden) { EXPECT_FALSE(arrow->activeSelf()); }

TEST_F(ArcadeCompassTest, HidesItsVisiblePartFromItsDistanceInAndPointsBeyondIt) {
    // The arrow is at (0, 1, 0), so the distance is exactly 5 and counts as near; 5.01 below is
    // the first tested value beyond it.
    compass->SetTarget(Vector3{5.0f, 1.0f, 0.0f}); // exactly 5 away
    runtime.Step(0.02f);
    EXPECT_TRUE(arrow->activeSelf());
    EXPECT_FALSE(visible->activeSelf());
    EXPECT_EQ(arrow->transform().forward(), Vector3::forward()) << "a hidden arrow keeps its direction";

    compass->SetTarget(Vector3{5.01f, 1.0f, 0.0f});
    runtime.Step(0.02f);
    EXPECT_TRUE(visible->activeSelf());
    EXPECT_EQ(arrow->transform().forward(), Vector3::right());
}

TEST_F(ArcadeCompassTest, APositionTargetIsTakenAtTheArrowsHeight) {
    // The height 40 is replaced by the arrow's 1, which leaves a level direction along -z. With 40
    // kept, the arrow would tilt steeply upwards.
    compass->SetTarget(Vector3{0.0f, 40.0f, -8.0f});
    EXPECT_EQ(compass->targetPosition(), (Vector3{0.0f, 1.0f, -8.0f}));
    runtime.Step(0.02f);
    EXPECT_EQ(arrow->transform().forward(), Vector3::back()) << "the arrow stays level";
}

TEST_F(ArcadeCompassTest, ATransformTargetIsCapturedOnceAndAnEmptyOneKeepsTheEarlier) {
    Engine::GameObject& shop = runtime.CreateObject("shop");
    shop.transform().SetPosition({0.0f, 1.0f, 9.0f});
    compass->SetTarget(&shop.transform());
    // Moved after the target was set: following it would turn the arrow to the left, while the
    // captured spot keeps it pointing forward.
    shop.transform().SetPosition({-9.0f, 1.0f, 0.0f});
    // The cast picks the overload that takes a transform. With a target already set, the null is
    // ignored; at the end of this test the same call without one hides the arrow.
    compass->SetTarget(static_cast<Engine::Transform*>(nullptr));
    runtime.Step(0.02f);
    EXPECT_TRUE(compass->haveTarget());
    EXPECT_EQ(arrow->transform().forward(), Vector3::forward()) << "it points where the shop stood";

    compass->RemoveTarget();
    // Hides the mesh by hand, so the check after the next frame shows that a compass without a
    // target brings it back instead of leaving it as it was.
    visible->SetActive(false);
    compass->RemoveTarget();
    runtime.Step(0.02f);
    EXPECT_TRUE(arrow->activeSelf());
    EXPECT_TRUE(visible->activeSelf());
    EXPECT_EQ(arrow->transform().forward(), Vector3::forward()) << "the last direction stays";

    compass->SetTarget(static_cast<Engine::Transform*>(nullptr));
    EXPECT_FALSE(arrow->activeSelf()) << "no target: the arrow hides";
}

} // namespace
