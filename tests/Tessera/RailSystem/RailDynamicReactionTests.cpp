// The dynamic reaction: raw lean amounts from velocity changes, the spring and its decay, the
// body's tilt and lift.
#include "Tessera/Scripts/RailSystem/RailDynamicReaction.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Tessera/RailSystem/RailFixtures.h"

namespace {

using namespace RailFixtures;

class RailDynamicReactionTest : public testing::Test {
protected:
    Engine::Runtime runtime;
    RailPointController* controller = nullptr;
    RailDynamicReaction* reaction = nullptr;
    Engine::Transform* body = nullptr;

    void Build(Rail& rail, float speed) {
        Engine::Runtime::BuildScope scope(runtime);
        Engine::GameObject& vehicle = Engine::GameObject::Create("Vehicle");
        body = &Engine::GameObject::Create("Body", &vehicle.transform()).transform();
        controller = &vehicle.AddComponent<RailPointController>();
        controller->speed = speed;
        controller->acceleration = 100.0f;
        controller->controlRotation = true;
        reaction = &vehicle.AddComponent<RailDynamicReaction>();
        reaction->innerObject = body;
        controller->AssignRail(rail);
    }
};

TEST_F(RailDynamicReactionTest, RawAmountsFollowTheVelocityChangePerSecondClampedToTheLimit) {
    Rail& rail = MakeRail({{0, 0, 0}, {0, 0, 1000}}, 1000.0f / 3.0f);
    Build(rail, 2.0f);
    controller->GoToStart(false);
    runtime.Step(1.0f / 60.0f);
    runtime.Step(1.0f / 60.0f);
    EXPECT_NEAR(reaction->rawForwardAmount(), 0.0f, 1e-4f);
    // Cut the cruise speed from 2 to 1 in one frame: 0.01 × −1 × 60 = −0.6, clamped to −0.5.
    controller->SetSpeed(1.0f);
    runtime.Step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(reaction->rawForwardAmount(), -0.5f);
    EXPECT_EQ(reaction->animAmp, "-0.50");
    // Keep braking: the spring swings the body nose down, lifted by the lean.
    controller->Brake();
    for (int i = 0; i < 10; ++i) runtime.Step(1.0f / 60.0f);
    const float lean = reaction->relaxedForwardAmount();
    EXPECT_LT(lean, 0.0f);
    const Engine::Vector3 nose = body->localRotation() * Engine::Vector3::forward();
    EXPECT_NEAR(nose.y, lean / std::sqrt(1.0f + lean * lean), 1e-5f) << "slowing down tips the nose down";
    EXPECT_NEAR(body->localPosition().y, 0.5f * std::hypot(lean, 0.5f * reaction->relaxedSidewaysAmount()), 1e-6f);
    EXPECT_EQ(reaction->GetBodyPosition(), body->localPosition());
    controller->ReleaseBrakes();

    reaction->reactionLimit = 10.0f;
    controller->SetSpeed(2.0f);
    const float before = controller->LastTangentVector().z;
    runtime.Step(1.0f / 60.0f); // speeding up at 100 units/s²
    EXPECT_NEAR(reaction->rawForwardAmount(), 0.01f * (controller->LastTangentVector().z - before) * 60.0f, 1e-4f);
    EXPECT_GT(reaction->rawForwardAmount(), 0.5f) << "unclamped above the old limit";
}

TEST_F(RailDynamicReactionTest, AtConstantVelocityTheLeanDecaysByAFifthPerRelaxTime) {
    Rail& rail = MakeRail({{0, 0, 0}, {0, 0, 1000}}, 1000.0f / 3.0f);
    Build(rail, 2.0f);
    reaction->springK = 0.0f; // no spring motion: only the decay acts on the relaxed amount
    controller->GoToStart(true);
    runtime.Step(0.05f);
    runtime.Step(0.05f);
    // Seed a lean through one velocity change, then hold the velocity.
    reaction->springK = 0.1f;
    controller->SetSpeed(1.0f);
    runtime.Step(0.05f);
    reaction->springK = 0.0f;
    const float before = reaction->relaxedForwardAmount();
    ASSERT_NE(before, 0.0f);
    for (int i = 0; i < 10; ++i) runtime.Step(0.05f); // relaxTime 0.5
    EXPECT_NEAR(reaction->relaxedForwardAmount(), before * 0.2f, std::fabs(before) * 1e-3f);
}

TEST_F(RailDynamicReactionTest, TurningBanksTheBodyAndAPausedFrameChangesNothing) {
    // A right turn on a curve.
    Rail& rail = MakeRail({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}}, 3.0f);
    Build(rail, 6.0f);
    controller->GoToStart(false);
    float largest = 0.0f;
    for (int i = 0; i < 90; ++i) {
        runtime.Step(1.0f / 60.0f);
        largest = std::max(largest, std::fabs(reaction->rawSidewaysAmount()));
    }
    EXPECT_GT(largest, 0.05f);
    const Engine::Quaternion rotation = body->localRotation();
    runtime.time().timeScale = 0.0f;
    runtime.Step(1.0f / 60.0f);
    EXPECT_EQ(body->localRotation(), rotation);
    EXPECT_FALSE(std::isnan(reaction->relaxedForwardAmount()));
}

} // namespace
