// Input snapshots: what was fed since the last frame becomes the next frame's input.
#include <gtest/gtest.h>

#include "Engine/Core/Runtime.h"
#include "Engine/Input/Input.h"

using namespace Engine;

namespace {

// Queued events wait until Step builds the next snapshot. The press then lasts three steps: down
// and held, released, and finally neither. GetKeyDown and GetKeyUp are thus each true for one
// frame.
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
    // Fixes the numeric key codes, which must not shift when keys are added to the enum.
    EXPECT_EQ(static_cast<int>(KeyCode::Space), 32);
    EXPECT_EQ(static_cast<int>(KeyCode::A), 97);
    EXPECT_EQ(static_cast<int>(KeyCode::LeftArrow), 276);
    EXPECT_EQ(static_cast<int>(KeyCode::Mouse0), 323);
}

// Mixes input that ends by itself with input that lasts. The click is released one frame after it
// went down, whereas the arrow key stays held, with GetKeyDown true no longer than its first
// frame.
TEST(Input, HeldKeysClicksScheduledEventsAndJoystick) {
    Runtime runtime;
    runtime.input().QueueKeyDown(KeyCode::UpArrow);
    runtime.input().QueueClick({100, 50});
    runtime.input().SetJoystick({0.5f, -1});
    // Counted in frames from the start of the runtime, not from this call's next Step onwards as a
    // delay: Escape is absent in frame 3 and goes down in frame 4.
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

} // namespace
