// Tweens: eased local moves advanced once per frame, completion, kill, a destroyed target.
#include <gtest/gtest.h>

#include "Engine/Core/Runtime.h"
#include "Engine/Tween/TweenSystem.h"

using namespace Engine;

namespace {

// Runs a Runtime in fixed time steps and checks how tweens from TweenSystem move a transform's
// local position. Each test starts one tween with a completion callback, steps past its duration
// and then reads the position, the callback's flag and the active count. The frame that creates a
// tween inside Update does not advance it, so a one-second move needs eleven steps of 0.1 s here.
TEST(Tweens, MoveLocalPositionOverTheDurationWithTheEase) {
    Runtime runtime;
    GameObject& go = runtime.CreateObject("o");
    bool done = false;
    struct Mover : Behaviour {
        bool* done = nullptr;
        void Update() override {
            // Without this guard each later Update would start another move and the active count
            // could not reach zero.
            if (Time::frameCount() != 1) return;
            runtime().system<TweenSystem>().LocalMove(transform(), {10, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([this] { *done = true; });
        }
    };
    go.AddComponent<Mover>().done = &done;
    runtime.Step(0.1f);
    EXPECT_EQ(go.transform().localPosition().x, 0.0f) << "a tween made in a frame starts with the next one";
    // Five steps are half the duration, so the linear ease gives 10 × 0.5 = 5.
    for (int i = 0; i < 5; ++i) runtime.Step(0.1f);
    EXPECT_NEAR(go.transform().localPosition().x, 5.0f, 1e-4f);
    for (int i = 0; i < 4; ++i) runtime.Step(0.1f);
    EXPECT_FALSE(done);
    runtime.Step(0.1f);
    EXPECT_TRUE(done);
    EXPECT_EQ(go.transform().localPosition(), Vector3(10, 0, 0));
    EXPECT_EQ(runtime.system<TweenSystem>().ActiveCount(), 0u);
}

TEST(Tweens, LocalZKeepsXYAndKillStopsWithoutCallback) {
    Runtime runtime;
    GameObject& go = runtime.CreateObject("o");
    go.transform().SetLocalPosition({1, 2, 0});
    bool called = false;
    TweenHandle h = runtime.system<TweenSystem>().LocalMoveZ(go.transform(), -0.41f, 0.15f).SetEase(Ease::InQuad).OnComplete([&] { called = true; });
    runtime.Step(0.05f);
    runtime.Step(0.05f);
    float z = go.transform().localPosition().z;
    EXPECT_NEAR(z, -0.41f * (4.0f / 9.0f), 1e-4f) << "two thirds of the time, eased in: (2/3)^2";
    h.Kill();
    // Far more than the 0.05 s left, so a tween still running would finish and call back.
    runtime.Step(0.5f);
    EXPECT_FALSE(called);
    EXPECT_EQ(go.transform().localPosition().x, 1.0f);
    EXPECT_EQ(go.transform().localPosition().z, z);
    EXPECT_FALSE(h.IsActive());
}

TEST(Tweens, EndSilentlyWhenTheTransformIsDestroyed) {
    Runtime runtime;
    GameObject& go = runtime.CreateObject("o");
    bool called = false;
    runtime.system<TweenSystem>().LocalMove(go.transform(), {1, 1, 1}, 1.0f).OnComplete([&] { called = true; });
    runtime.Destroy(go);
    runtime.Step(0.1f);
    // Outlasts the whole duration, so a surviving tween would have had time to complete.
    runtime.Step(2.0f);
    EXPECT_FALSE(called);
    EXPECT_EQ(runtime.system<TweenSystem>().ActiveCount(), 0u);
}

} // namespace
