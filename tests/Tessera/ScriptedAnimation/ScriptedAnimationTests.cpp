// The seven scripted animations: the pose each draws at the start, half-way and the end, and
// the phase boundaries where a curve jumps.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/Runtime.h"
#include "Engine/Random/Random.h"
#include "Engine/Random/RandomGenerator.h"
#include "Tessera/Scripts/ScriptedAnimation/PickBoxScriptedAnimation.h"
#include "Tessera/Scripts/ScriptedAnimation/PickByMagnetScriptedAnimation.h"
#include "Tessera/Scripts/ScriptedAnimation/PickGarbageScriptedAnimation.h"
#include "Tessera/Scripts/ScriptedAnimation/PutBoxScriptedAnimation.h"
#include "Tessera/Scripts/ScriptedAnimation/ShiftBoxScriptedAnimation.h"
#include "Tessera/Scripts/ScriptedAnimation/ThrowAwayScriptedAnimation.h"
#include "Tessera/Scripts/ScriptedAnimation/ThrowToShredderScriptedAnimation.h"

namespace {

using Engine::Quaternion;
using Engine::Transform;
using Engine::Vector3;
using namespace Tessera::ScriptedAnimation;

void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

void ExpectSameRotation(Quaternion actual, Quaternion expected) {
    EXPECT_NEAR(Quaternion::Angle(actual, expected), 0.0f, 0.05f)
        << "rotation " << actual.eulerAngles().x << " " << actual.eulerAngles().y << " " << actual.eulerAngles().z;
}

constexpr uint32_t kSeed = 7;
const Vector3 kStart{2.0f, 1.0f, -1.0f};               // the item's start position in its new parent
const Quaternion kTurn = Quaternion::Euler(0, 90, 0); // the item's start rotation in its new parent

using Factory = std::function<std::shared_ptr<IScriptedAnimation>(Transform&)>;

struct Pose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
};

struct Case {
    std::string name;
    Vector3 startScale;
    Factory make;
    Pose at0, atHalf, at1;
};

// The rotation the shredder throw draws for kSeed: Euler (a, b, 0), a drawn first.
Quaternion ShredderEnd() {
    Engine::RandomGenerator random(kSeed);
    const int a = random.Range(0, 360);
    const int b = random.Range(0, 360);
    return Quaternion::Euler(static_cast<float>(a), static_cast<float>(b), 0.0f);
}

std::vector<Case> Cases() {
    const Vector3 one = Vector3::one();
    const Vector3 narrow{0.8f, 1.3f, 0.8f};
    const Vector3 midSquash{0.9f, 1.15f, 0.9f}; // a quarter of the way from narrow to wide
    const Quaternion id = Quaternion::identity();
    const Quaternion half = Quaternion::Euler(0, 45, 0);       // half-way from the start turn to identity
    const Quaternion flipped = Quaternion::Euler(0, 270, 0);   // the start turn and a half turn
    const Quaternion halfFlip = Quaternion::Euler(0, 315, 0);  // half-way to the half turn, and a half turn
    const Quaternion shredderEnd = ShredderEnd();
    return {
        {"pick box", one, [](Transform& t) { return std::make_shared<PickBoxScriptedAnimation>(t, kStart, kTurn, 3.0f); },
         {kStart, kTurn, one}, {{0.75f, 2.625f, -0.375f}, half, midSquash}, {{}, id, one}},
        {"put box", one, [](Transform& t) { return std::make_shared<PutBoxScriptedAnimation>(t, kStart, kTurn); },
         {kStart, kTurn, one}, {{0.75f, 1.5f, -0.375f}, half, midSquash}, {{}, id, one}},
        {"pick by magnet", one, [](Transform& t) { return std::make_shared<PickByMagnetScriptedAnimation>(t, kStart, kTurn); },
         {kStart, kTurn, one}, {{0.75f, 0.375f, -0.375f}, half, midSquash}, {{}, id, one}},
        {"shift box", one, [](Transform& t) { return std::make_shared<ShiftBoxScriptedAnimation>(t, kStart); },
         {kStart, kTurn, one}, {{1.34f, 0.67f, -0.67f}, kTurn, {0.868f, 1.198f, 0.868f}}, {{}, kTurn, one}},
        {"pick garbage", one, [](Transform& t) { return std::make_shared<PickGarbageScriptedAnimation>(t, kStart, kTurn); },
         {kStart, flipped, one}, {{0.8f, 4.0f, -0.4f}, halfFlip, narrow}, {{}, id, {0.75f, 0.75f, 0.75f}}},
        {"throw away", {1.5f, 1.5f, 1.5f}, [](Transform& t) { return std::make_shared<ThrowAwayScriptedAnimation>(t, kStart, kTurn); },
         {kStart, flipped, {1.5f, 1.5f, 1.5f}}, {{0.8f, 4.4f, -0.4f}, halfFlip, {1.5f, 1.5f, 1.5f}}, {{}, id, {1.5f, 1.5f, 1.5f}}},
        {"throw to shredder", {2.0f, 2.0f, 2.0f},
         [](Transform& t) { return std::make_shared<ThrowToShredderScriptedAnimation>(t, kStart, kTurn); },
         {kStart, kTurn, {2.0f, 2.0f, 2.0f}}, {{0.8f, 4.4f, -0.4f}, Quaternion::Lerp(kTurn, shredderEnd, 0.5f), {1.5f, 1.5f, 1.5f}},
         {{}, shredderEnd, one}},
    };
}

class ScriptedAnimationTest : public testing::Test {
protected:
    Engine::Runtime runtime;

    // An item already moved under its destination, standing in its start pose there.
    Transform& Item(Vector3 startScale) {
        Engine::GameObject& slot = runtime.CreateObject("slot");
        Engine::GameObject& item = runtime.CreateObject("item", &slot.transform());
        item.transform().SetLocalPositionAndRotation(kStart, kTurn);
        item.transform().SetLocalScale(startScale);
        return item.transform();
    }
};

TEST_F(ScriptedAnimationTest, EachAnimationDrawsItsStartHalfWayAndEndPoses) {
    for (const Case& c : Cases()) {
        const std::pair<float, Pose> frames[] = {{0.0f, c.at0}, {0.5f, c.atHalf}, {1.0f, c.at1}};
        for (const auto& [t, expected] : frames) {
            SCOPED_TRACE(c.name + " at t = " + std::to_string(t));
            Transform& item = Item(c.startScale);
            Engine::Random::InitState(kSeed);
            c.make(item)->AnimateFrame(t);
            ExpectNear(item.localPosition(), expected.position, "position");
            ExpectSameRotation(item.localRotation(), expected.rotation);
            ExpectNear(item.localScale(), expected.scale, "scale");
        }
    }
}

TEST_F(ScriptedAnimationTest, APhaseBoundaryIsDrawnByTheLaterPhase) {
    // Pick garbage at 0.3: exactly the first high point (the first phase would stop 0.1 % short),
    // and the float phase leaves the scale alone.
    Transform& garbage = Item(Vector3::one());
    PickGarbageScriptedAnimation pick(garbage, kStart, kTurn);
    garbage.SetLocalScale({5.0f, 5.0f, 5.0f});
    pick.AnimateFrame(0.3f);
    EXPECT_EQ(garbage.localPosition(), (Vector3{1.2f, 4.0f, -0.6f}));
    EXPECT_EQ(garbage.localScale(), (Vector3{5.0f, 5.0f, 5.0f}));

    // Throw away at 0.8: home (the fall phase would stop 1 % short of it).
    Transform& thrown = Item(Vector3::one());
    ThrowAwayScriptedAnimation away(thrown, kStart, kTurn);
    away.AnimateFrame(0.8f);
    EXPECT_EQ(thrown.localPosition(), Vector3::zero());
    away.AnimateFrame(0.79f);
    EXPECT_GT(thrown.localPosition().magnitude(), 0.01f);

    // Shift box: 0.3 still holds the start pose.
    Transform& shifted = Item(Vector3::one());
    ShiftBoxScriptedAnimation shift(shifted, kStart);
    shift.AnimateFrame(0.3f);
    EXPECT_EQ(shifted.localPosition(), kStart);
    EXPECT_EQ(shifted.localScale(), Vector3::one());
}

TEST_F(ScriptedAnimationTest, ThrowsRiseAlongWorldUpWhateverTheItemsTurn) {
    Transform& item = Item(Vector3::one());
    item.SetLocalRotation(Quaternion::Euler(0, 0, 90)); // on its side: its own x axis points up in the world
    ThrowAwayScriptedAnimation away(item, kStart, item.localRotation());
    // The lift of 4 is world up in the item's own axes, (4, 0, 0), added to 0.6 and 0.4 of the start.
    ExpectNear(away.middlePosition1(), {5.2f, 0.6f, -0.6f}, "first high point");
    ExpectNear(away.middlePosition2(), {4.8f, 0.4f, -0.4f}, "second high point");
}

TEST_F(ScriptedAnimationTest, ShredderThrowsOfOneItemTumbleToDifferentEnds) {
    Transform& item = Item(Vector3::one());
    int distinct = 0;
    ThrowToShredderScriptedAnimation first(item, kStart, kTurn);
    for (int i = 0; i < 5; ++i) {
        ThrowToShredderScriptedAnimation next(item, kStart, kTurn);
        distinct += next.finalRotation() != first.finalRotation();
    }
    EXPECT_GE(distinct, 4);
}

} // namespace
