// Revealing environment objects: all at once, dropped from the sky one after another in order
// with the callback at the last landing, and roofs that hide while a character is inside.
#include <gtest/gtest.h>

#include <vector>

#include "Engine/Core/Runtime.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/CharacterController.h"
#include "Tessera/Scripts/AdaptiveEnvironment/DropFromSkyEnvironmentActivator.h"
#include "Tessera/Scripts/AdaptiveEnvironment/EnvironmentActivator.h"
#include "Tessera/Scripts/AdaptiveEnvironment/RoofSwitcher.h"

namespace {

using namespace Tessera::AdaptiveEnvironment;
using Engine::GameObject;
using Engine::Vector3;

// Checks when objects become visible, where they stand, and when the callback comes. Activators
// are built over three hidden props, and the tests compare the props' active flags and positions,
// stepping frames of fixed length for the falling variant. The roof test builds its own scene and
// moves bodies in and out of a trigger box, with a step after each move so that the switcher can
// notice it.
class EnvironmentActivatorTest : public testing::Test {
protected:
    Engine::Runtime runtime;
    // Points to the props in the same order as objectsToShow, so index i is the i-th object to
    // drop; the vector owns nothing.
    std::vector<GameObject*> props;

    // Three inactive props at x = 0, 2, 4 on the ground, listed on the activator.
    template <class Activator>
    Activator& MakeActivator() {
        // Keeps the activator from waking before its list is filled; the scope ends when the
        // method returns.
        Engine::Runtime::BuildScope build(runtime);
        Activator& activator = runtime.CreateObject("activator").AddComponent<Activator>();
        for (int i = 0; i < 3; ++i) {
            GameObject& prop = runtime.CreateObject("prop");
            // Different x values let the drop test see that each prop falls onto its own place.
            prop.transform().SetPosition({2.0f * static_cast<float>(i), 0.0f, 0.0f});
            prop.SetActive(false);
            activator.objectsToShow.emplace_back(&prop);
            props.push_back(&prop);
        }
        return activator;
    }

    std::vector<bool> Shown() const {
        std::vector<bool> shown;
        for (GameObject* prop : props) shown.push_back(prop->activeSelf());
        return shown;
    }
};

TEST_F(EnvironmentActivatorTest, ShowActivatesEveryObjectAndCallsBackAtOnceAndHideDeactivates) {
    auto& activator = MakeActivator<EnvironmentActivator>();
    int calls = 0;
    // No frame is stepped before the count is checked, so the callback has to run inside Show.
    activator.Show(false, [&] { ++calls; });
    EXPECT_EQ(Shown(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(calls, 1);
    activator.Hide();
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false}));
}

TEST_F(EnvironmentActivatorTest, DroppedObjectsStartInTurnFallAndCallBackWhenTheLastLands) {
    auto& drop = MakeActivator<DropFromSkyEnvironmentActivator>();
    // A fall of 8 units in 0.5 s is 2 units for each frame of 1/8 s. All these values are exact in
    // binary, so starts and landings fall on whole frames.
    drop.height = 8.0f;
    drop.animationTime = 0.5f;
    drop.animationInterval = 0.25f;
    EXPECT_FALSE(drop.enabled()) << "idle until the show";
    // Stays 0 until the callback stores its frame number, so the timeline can tell both whether
    // and when it ran.
    int callbackFrame = 0;
    drop.Show(false, [&] { callbackFrame = runtime.time().frameCount; });
    EXPECT_EQ(props[0]->transform().position(), (Vector3{0.0f, 8.0f, 0.0f})) << "lifted at once";
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false}));

    // Frames of 1/8 s: starts at 0, 0.25, 0.5 s; landings at 0.5, 0.75, 1 s (frames 4, 6, 8).
    struct Expect {
        int frame;
        std::vector<bool> shown;
        std::vector<float> heights;
    };
    // With prop i starting at frame 2 * i, its height is 8 - 2 * (frame - 2 * i), kept between 0
    // and 8. At frame 4, prop 0 has landed, prop 1 is at 8 - 2 * 2 = 4, and prop 2 has just
    // appeared at 8.
    const Expect timeline[] = {
        {1, {true, false, false}, {6.0f, 8.0f, 8.0f}},
        {2, {true, true, false}, {4.0f, 8.0f, 8.0f}},
        {4, {true, true, true}, {0.0f, 4.0f, 8.0f}},
        {6, {true, true, true}, {0.0f, 0.0f, 4.0f}},
        {7, {true, true, true}, {0.0f, 0.0f, 2.0f}},
        {8, {true, true, true}, {0.0f, 0.0f, 0.0f}},
    };
    for (const Expect& expect : timeline) {
        while (runtime.time().frameCount < expect.frame) runtime.Step(0.125f);
        SCOPED_TRACE(expect.frame);
        EXPECT_EQ(Shown(), expect.shown);
        for (std::size_t i = 0; i < props.size(); ++i) {
            EXPECT_FLOAT_EQ(props[i]->transform().position().y, expect.heights[i]) << "prop " << i;
            EXPECT_EQ(props[i]->transform().position().x, 2.0f * static_cast<float>(i)) << "falls straight down";
        }
        // The landings at frames 4 and 6 must not trigger the callback, only the last one at 8.
        EXPECT_EQ(callbackFrame, expect.frame == 8 ? 8 : 0);
    }
    EXPECT_FALSE(drop.enabled());
    EXPECT_FALSE(drop.animationStarted());
}

TEST_F(EnvironmentActivatorTest, ASilentShowOrASecondShowRevealsInPlaceAtOnce) {
    auto& drop = MakeActivator<DropFromSkyEnvironmentActivator>();
    drop.height = 8.0f;
    drop.animationTime = 0.5f;
    int calls = 0;
    // The silent show skips the lift, so the props stay on the ground. It does not use up the drop
    // either, as the next show still animates.
    drop.Show(true, [&] { ++calls; });
    EXPECT_EQ(Shown(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(props[2]->transform().position(), (Vector3{4.0f, 0.0f, 0.0f}));
    EXPECT_EQ(calls, 1);

    drop.Hide();
    drop.Show(false, [&] { ++calls; }); // the first effect
    // One second has to cover the half-second fall and the default gaps between starts, as
    // animationInterval is not set here.
    for (int i = 0; i < 8; ++i) runtime.Step(0.125f);
    ASSERT_EQ(calls, 2);
    drop.Hide();
    drop.Show(false, [&] { ++calls; }); // an activator drops its objects once
    EXPECT_EQ(Shown(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(props[0]->transform().position(), Vector3::zero());
    EXPECT_EQ(calls, 3);
}

// Empty on purpose: RoofSwitcher takes it as the type that tells characters from other bodies.
class Hero : public Engine::Behaviour {};

TEST_F(EnvironmentActivatorTest, TheRoofHidesWhileACharacterIsInsideUnlessTheSwitcherIsOff) {
    GameObject& house = runtime.CreateObject("house");
    house.AddComponent<Engine::BoxCollider>(Vector3{4.0f, 4.0f, 4.0f}).SetIsTrigger(true);
    auto& switcher = house.AddComponent<RoofSwitcher<Hero>>();
    GameObject& roof = runtime.CreateObject("roof");
    GameObject& shelves = runtime.CreateObject("shelves");
    // Starts hidden because these objects go opposite to the roof: shown while a hero is inside,
    // hidden once it leaves.
    shelves.SetActive(false);
    switcher.roofObjects.emplace_back(&roof);
    switcher.objectsToDisable.emplace_back(&shelves);
    GameObject& hero = runtime.CreateObject("hero");
    hero.AddComponent<Engine::CharacterController>();
    hero.AddComponent<Hero>();
    GameObject& cart = runtime.CreateObject("cart"); // a body without Hero: ignored
    cart.AddComponent<Engine::CharacterController>();
    const Vector3 inside{0.0f, 1.0f, 0.0f};
    const Vector3 outside{20.0f, 1.0f, 0.0f};
    hero.transform().SetPosition(outside);

    // The cart enters while the hero is outside, so a hidden roof now could only be its doing. It
    // stays inside to the end, which also shows that it does not keep the roof hidden after the
    // hero leaves.
    cart.transform().SetPosition(inside);
    runtime.Step(0.02f);
    EXPECT_TRUE(roof.activeSelf());
    hero.transform().SetPosition(inside);
    runtime.Step(0.02f);
    EXPECT_FALSE(roof.activeSelf());
    EXPECT_TRUE(shelves.activeSelf());
    hero.transform().SetPosition(outside);
    runtime.Step(0.02f);
    EXPECT_TRUE(roof.activeSelf());
    EXPECT_FALSE(shelves.activeSelf());

    // Takes effect without a frame, and hides the roof although the hero is outside.
    switcher.SetActive(false);
    EXPECT_FALSE(roof.activeSelf()) << "switched off, the roof stays hidden";
    hero.transform().SetPosition(inside);
    runtime.Step(0.02f);
    hero.transform().SetPosition(outside);
    runtime.Step(0.02f);
    EXPECT_FALSE(roof.activeSelf()) << "characters are ignored";

    // The hero has already left, and that exit was ignored while the switcher was off. The roof
    // therefore needs a new entry and exit before it shows again.
    switcher.SetActive(true);
    EXPECT_FALSE(roof.activeSelf()) << "switching on changes nothing by itself";
    hero.transform().SetPosition(inside);
    runtime.Step(0.02f);
    hero.transform().SetPosition(outside);
    runtime.Step(0.02f);
    EXPECT_TRUE(roof.activeSelf());
}

} // namespace
