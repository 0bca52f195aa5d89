// The endless spin and drift, alone and together (a drift on a spinning object circles).
#include <gtest/gtest.h>

#include "Engine/Core/Runtime.h"
#include "Engine/Math/Mathf.h"
#include "Tessera/Scripts/SimpleAnimation/SimpleRotation.h"
#include "Tessera/Scripts/SimpleAnimation/SimpleShift.h"

using namespace Engine;
using namespace Tessera::SimpleAnimation;

namespace {

void Frames(Runtime& runtime, int frames) {
    for (int i = 0; i < frames; ++i) runtime.Step(0.02f);
}

TEST(SimpleMotion, ASpinTurnsAboutTheObjectsOwnAxisAndADriftMovesAlongIt) {
    Runtime runtime;
    GameObject& spinner = runtime.CreateObject("Spinner");
    spinner.transform().SetRotation(Quaternion::Euler(90, 0, 0)); // its own y axis lies along the world's -z
    auto& spin = spinner.AddComponent<SimpleRotation>();
    spin.axis = {0, 1, 0};
    spin.speed = 45.0f;
    GameObject& drifter = runtime.CreateObject("Drifter");
    drifter.transform().SetRotation(Quaternion::Euler(0, 90, 0)); // its own x axis lies along the world's -z
    auto& drift = drifter.AddComponent<SimpleShift>();
    drift.speed = 2.0f;
    Frames(runtime, 50); // 1 s
    EXPECT_EQ(spinner.transform().rotation(), Quaternion::Euler(90, 0, 0) * Quaternion::AngleAxis(45, {0, 1, 0}));
    EXPECT_EQ(drifter.transform().position(), (Vector3{0, 0, -2})) << "(1, 0, 0) by default, in its own axes";
}

TEST(SimpleMotion, ADriftOnASpinningObjectGoesRoundACircleAndComesBack) {
    Runtime runtime;
    GameObject& gem = runtime.CreateObject("Gem");
    auto& spin = gem.AddComponent<SimpleRotation>();
    spin.axis = {0, 1, 0};
    spin.speed = 90.0f; // a turn in 4 s
    auto& drift = gem.AddComponent<SimpleShift>();
    drift.speed = 90.0f * Mathf::Deg2Rad; // radius 1
    Frames(runtime, 100);                     // half a turn: across the circle
    EXPECT_NEAR(Vector3::Distance(gem.transform().position(), {0, 0, -2}), 0.0f, 0.05f);
    Frames(runtime, 100);
    EXPECT_NEAR(gem.transform().position().magnitude(), 0.0f, 0.05f);
}

} // namespace
