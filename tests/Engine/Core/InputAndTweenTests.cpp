// Input snapshots and tweens.
#include <gtest/gtest.h>

#include "Engine/Core/Runtime.h"
#include "Engine/Input/Input.h"

using namespace Engine;

namespace {

// Key state is read from a snapshot that Step replaces, so each Step moves the press on by one
// stage. A single QueueKeyPress supplies both edges: down and held in the first frame, up in the
// second, nothing in the third. The release is never queued separately.
TEST(Input, PressIsDownForExactlyOneFrameThenReleased) {
    Runtime runtime;
    runtime.input().QueueKeyPress(KeyCode::M);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::M)) << "fed input waits for the next frame";
    runtime.Step(0.02f);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::M));
    EXPECT_TRUE(Input::GetKey(KeyCode::M));
    runtime.Step(0.02f);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::M));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::M));
    runtime.Step(0.02f);
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::M));
    // Code that stores or compares raw key numbers depends on these values, so renumbering the
    // enum fails here.
    EXPECT_EQ(static_cast<int>(KeyCode::Space), 32);
    EXPECT_EQ(static_cast<int>(KeyCode::A), 97);
    EXPECT_EQ(static_cast<int>(KeyCode::LeftArrow), 276);
    EXPECT_EQ(static_cast<int>(KeyCode::Mouse0), 323);
}

// Everything is fed before the first Step and then read over four frames. The click goes down in
// frame 1 and up in frame 2 by itself, while QueueKeyDown has no release and so keeps its key
// held.
TEST(Input, HeldKeysClicksScheduledEventsAndJoystick) {
    Runtime runtime;
    runtime.input().QueueKeyDown(KeyCode::UpArrow);
    runtime.input().QueueClick({100, 50});
    runtime.input().SetJoystick({0.5f, -1});
    // The frame number is absolute, with the first Step being frame 1. The key is therefore still
    // up after the third Step and goes down in the fourth.
    runtime.input().Schedule(4, {InputEvent::Type::KeyDown, KeyCode::Escape, {}});
    runtime.Step(0.02f);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vector2(100, 50));
    EXPECT_EQ(Input::joystick(), Vector2(0.5f, -1));
    runtime.Step(0.02f);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetKey(KeyCode::UpArrow)) << "held until released";
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::UpArrow));
    runtime.Step(0.02f);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    runtime.Step(0.02f);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape)) << "scheduled for frame 4";
}

// The tween is made inside the Update of frame 1, so that frame's 0.1 s does not count towards it.
// Five more steps give 0.5 of 1 s and x = 5, nine leave it unfinished, and the tenth ends it.
TEST(Tweens, MoveLocalPositionOverTheDurationWithTheEase) {
    Runtime runtime;
    GameObject& go = runtime.CreateObject("o");
    bool done = false;
    struct Mover : Behaviour {
        bool* done = nullptr;
        void Update() override {
            // Without this guard each frame would start another tween on the same transform.
            if (Time::frameCount() != 1) return;
            // The halfway check of 5 needs the linear ease. The callback holds the component's
            // address, so the object has to outlive the tween.
            runtime().tweens().LocalMove(transform(), {10, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([this] { *done = true; });
        }
    };
    go.AddComponent<Mover>().done = &done;
    runtime.Step(0.1f);
    EXPECT_EQ(go.transform().localPosition().x, 0.0f) << "a tween made in a frame starts with the next one";
    for (int i = 0; i < 5; ++i) runtime.Step(0.1f);
    EXPECT_NEAR(go.transform().localPosition().x, 5.0f, 1e-4f);
    for (int i = 0; i < 4; ++i) runtime.Step(0.1f);
    EXPECT_FALSE(done);
    runtime.Step(0.1f);
    EXPECT_TRUE(done);
    // Compared exactly, unlike the halfway value: the last step must land on the target itself and
    // not on a rounded sum of steps.
    EXPECT_EQ(go.transform().localPosition(), Vector3(10, 0, 0));
    EXPECT_EQ(runtime.tweens().ActiveCount(), 0u);
}

// This tween is made between frames, so the very next Step already moves it. Two steps of 0.05 s
// out of 0.15 s give 2/3 of the time, and 4/9 of -0.41 is about -0.182.
TEST(Tweens, LocalZKeepsXYAndKillStopsWithoutCallback) {
    Runtime runtime;
    GameObject& go = runtime.CreateObject("o");
    go.transform().SetLocalPosition({1, 2, 0});
    bool called = false;
    TweenHandle h = runtime.tweens().LocalMoveZ(go.transform(), -0.41f, 0.15f).SetEase(Ease::InQuad).OnComplete([&] { called = true; });
    runtime.Step(0.05f);
    runtime.Step(0.05f);
    float z = go.transform().localPosition().z;
    EXPECT_NEAR(z, -0.41f * (4.0f / 9.0f), 1e-4f) << "two thirds of the time, eased in: (2/3)^2";
    h.Kill();
    // Far longer than the 0.05 s that was left, so a tween still running would change z and call
    // back here.
    runtime.Step(0.5f);
    EXPECT_FALSE(called);
    EXPECT_EQ(go.transform().localPosition().x, 1.0f);
    EXPECT_EQ(go.transform().localPosition().z, z);
    EXPECT_FALSE(h.IsActive());
}

// Destroy takes effect at the end of the first Step, so the second one runs with the transform
// gone. The tween must leave the active list without reporting completion.
TEST(Tweens, EndSilentlyWhenTheTransformIsDestroyed) {
    Runtime runtime;
    GameObject& go = runtime.CreateObject("o");
    bool called = false;
    runtime.tweens().LocalMove(go.transform(), {1, 1, 1}, 1.0f).OnComplete([&] { called = true; });
    runtime.Destroy(go);
    runtime.Step(0.1f);
    runtime.Step(2.0f);
    EXPECT_FALSE(called);
    EXPECT_EQ(runtime.tweens().ActiveCount(), 0u);
}

} // namespace
