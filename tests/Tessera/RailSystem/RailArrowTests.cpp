// Rail arrows: points started in turn, the fade in once all move, fade out and restart at the
// end, removal after a final fade.
#include "Tessera/Scripts/RailSystem/RailArrow.h"

#include <gtest/gtest.h>

#include "Engine/Rendering/SkinnedRenderer.h"
#include "Tessera/RailSystem/RailFixtures.h"

namespace {

using namespace RailFixtures;

// Runs a three-bone arrow along a straight rail in frames of 0.05 s and watches its mesh and point
// controllers from outside. Build wires up rail, head, bones and time offsets before the arrow
// wakes, one frame is then stepped so that the controllers exist, and only after that does
// StartArrow begin the cycle. Times are recorded at the first frame in which a change is seen, so
// they are whole multiples of the frame length.
class RailArrowTest : public testing::Test {
protected:
    Engine::Runtime runtime;
    RailArrow* arrow = nullptr;
    Engine::SkinnedRenderer* mesh = nullptr;
    RailPointController* head = nullptr;

    void Build(Rail& rail) {
        // Holds back waking until the fields below are assigned.
        Engine::Runtime::BuildScope scope(runtime);
        Engine::GameObject& root = Engine::GameObject::Create("Arrow");
        head = &Engine::GameObject::Create("Head", &root.transform()).AddComponent<RailPointController>();
        mesh = &root.AddComponent<Engine::SkinnedRenderer>();
        mesh->color = Engine::Color::FromBytes(255, 200, 0, 255);
        arrow = &root.AddComponent<RailArrow>();
        arrow->rail = &rail;
        arrow->meshRenderer = mesh;
        arrow->frontPoint = head;
        for (int i = 0; i < 3; ++i) {
            Engine::GameObject& bone = Engine::GameObject::Create("Bone" + std::to_string(i), &root.transform());
            // The same transforms serve as arrow points and as mesh bones, in the same order.
            arrow->points.emplace_back(&bone.transform());
            mesh->bones.emplace_back(&bone.transform());
        }
        arrow->pointTimeOffset = {0.2f, 0.2f, 0.2f};
    }
};

TEST_F(RailArrowTest, PointsStartInTurnAndTheArrowFadesInWithTheLast) {
    Rail& rail = MakeRail({{0, 0, 0}, {20, 0, 0}}, 20.0f / 3.0f);
    Build(rail);
    runtime.Step(0.05f); // first frame: controllers are made
    ASSERT_EQ(arrow->railPointControllers().size(), 3u);
    arrow->StartArrow();
    // Starting hides the mesh and clears its alpha, so nothing shows while the points are still
    // waiting.
    EXPECT_FALSE(mesh->enabled());
    EXPECT_EQ(mesh->color.a, 0.0f);
    // −1 marks an event not seen yet, so only its first frame is recorded.
    std::vector<double> startedAt(3, -1.0);
    double shownAt = -1.0, opaqueAt = -1.0;
    const double t0 = runtime.time().time;
    for (int frame = 0; frame < 40; ++frame) {
        runtime.Step(0.05f);
        for (std::size_t i = 0; i < 3; ++i)
            if (startedAt[i] < 0 && !arrow->railPointControllers()[i]->movementStopped()) startedAt[i] = runtime.time().time - t0;
        if (shownAt < 0 && mesh->enabled()) shownAt = runtime.time().time - t0;
        if (opaqueAt < 0 && mesh->color.a == 1.0f) opaqueAt = runtime.time().time - t0;
    }
    // The offsets add up: each point waits 0.2 s after the one before it, giving 0.2, 0.4 and 0.6.
    EXPECT_NEAR(startedAt[0], 0.2, 1e-3);
    EXPECT_NEAR(startedAt[1], 0.4, 1e-3);
    EXPECT_NEAR(startedAt[2], 0.6, 1e-3);
    EXPECT_NEAR(shownAt, 0.6, 1e-3);
    // (1 − 0.01) / 4 s of fade, counted in frames of 0.05 s from the frame it is shown in.
    EXPECT_NEAR(opaqueAt - shownAt, 0.2, 1e-3);
    // Fading touches alpha only; the colour set in Build stays.
    EXPECT_EQ(mesh->color.r, 1.0f);
    EXPECT_NEAR(mesh->color.g, 200.0f / 255.0f, 1e-6f);
    EXPECT_GT(head->transform().position().x, arrow->points[0]->position().x) << "the head leads";
}

TEST_F(RailArrowTest, AtTheEndTheArrowFadesOutAndRestartsOrIsRemoved) {
    Rail& rail = MakeRail({{0, 0, 0}, {3, 0, 0}}, 1.0f);
    Build(rail);
    runtime.Step(0.05f);
    arrow->StartArrow();
    bool faded = false, restarted = false;
    for (int frame = 0; frame < 60 && !restarted; ++frame) {
        runtime.Step(0.05f);
        // Alpha strictly between 0 and 1 catches the fade in progress, and the completed head
        // tells it from the fade in.
        if (head->RailCompleted() && mesh->color.a < 1.0f && mesh->color.a > 0.0f) faded = true;
        // The head is also not completed during its first run, so a restart counts only after a
        // fade was seen.
        if (faded && !head->RailCompleted()) restarted = true;
    }
    EXPECT_TRUE(faded);
    EXPECT_TRUE(restarted) << "the head runs again";
    EXPECT_FALSE(mesh->enabled()) << "hidden until all points move again";

    // The handle turns false once the arrow is destroyed, which the raw pointer could not show.
    const Engine::Handle<RailArrow> handle(arrow);
    arrow->FadeOut(true);
    for (int frame = 0; frame < 8; ++frame) runtime.Step(0.05f);
    EXPECT_FALSE(handle) << "destroyed at the end of the fade";
}

} // namespace
