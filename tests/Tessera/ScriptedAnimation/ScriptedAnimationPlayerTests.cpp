// The scripted animation player: refusing empty plays, the progress it draws frame by frame, the
// last frame at exactly 1, replacing a running animation, and the end actions in their order.
#include "Tessera/Scripts/ScriptedAnimation/ScriptedAnimationPlayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "Engine/Core/Runtime.h"

namespace {

using namespace Tessera::ScriptedAnimation;

// Records the progress of every frame it is asked to draw.
class RecordingAnimation : public IScriptedAnimation {
public:
    std::vector<float> frames;
    void AnimateFrame(float t) override { frames.push_back(t); }
};

class ScriptedAnimationPlayerTest : public testing::Test {
protected:
    // Members are initialized in the order they are declared, so the runtime must stay first: the
    // holder is created from it, and the player is added to the holder.
    Engine::Runtime runtime;
    Engine::GameObject& holder = runtime.CreateObject("item");
    ScriptedAnimationPlayer& player = holder.AddComponent<ScriptedAnimationPlayer>();
    std::shared_ptr<RecordingAnimation> animation = std::make_shared<RecordingAnimation>();
    int callbacks = 0;

    // The returned callback captures the fixture by pointer and counts its runs in the shared
    // counter, so it must not outlive the test.
    ScriptedAnimationCallback Count() {
        return [this] { ++callbacks; };
    }
};

TEST_F(ScriptedAnimationPlayerTest, AnEmptyPlayChangesNothing) {
    // NaN needs its own case because it compares false with everything: a plain test for length <=
    // 0 would let it through.
    for (float length : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(length);
        player.Play(animation, length, false, false, Count());
        EXPECT_FALSE(player.isPlaying());
    }
    // The length is valid here, so the missing animation alone must cause the refusal. The step
    // that follows shows that none of the refused plays starts late.
    player.Play(nullptr, 1.0f, false, false, Count());
    runtime.Step(0.5f);
    EXPECT_TRUE(animation->frames.empty());
    EXPECT_EQ(callbacks, 0);

    // A running animation goes on through a refused play.
    player.Play(animation, 1.0f, false, false, Count());
    // Refused for its zero length. The recorder from the earlier play must still receive 0.25 in
    // the next step, which shows that its animation and elapsed time were kept.
    player.Play(std::make_shared<RecordingAnimation>(), 0.0f, true, true);
    runtime.Step(0.25f);
    EXPECT_EQ(animation->frames, (std::vector<float>{0.0f, 0.25f}));
}

TEST_F(ScriptedAnimationPlayerTest, DrawsTheStartAtOnceThenEachFramesProgressAndEndsAtExactlyOne) {
    player.Play(animation, 1.0f, false, false, Count());
    EXPECT_EQ(animation->frames, std::vector<float>{0.0f}) << "the start pose shows in the frame of the play";
    // Quarters are exact in binary floating point, so four steps add up to exactly 1 and the
    // frames can be compared without a tolerance.
    for (int i = 0; i < 4; ++i) runtime.Step(0.25f);
    EXPECT_EQ(animation->frames, (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_EQ(callbacks, 1);
    EXPECT_FALSE(player.isPlaying());
    runtime.Step(0.25f);
    EXPECT_EQ(animation->frames.size(), 5u) << "an ended animation draws no more";
    EXPECT_EQ(callbacks, 1);
    EXPECT_TRUE(player.enabled());
}

TEST_F(ScriptedAnimationPlayerTest, AFrameLongerThanWhatRemainsDrawsOneAndEndsInThatFrame) {
    // The first step reaches 0.25 / 0.3, about 0.83. The second would reach 0.5 / 0.3, about 1.67,
    // and must be drawn as exactly 1.
    player.Play(animation, 0.3f, false, false, Count());
    runtime.Step(0.25f);
    EXPECT_EQ(callbacks, 0);
    runtime.Step(0.25f);
    EXPECT_EQ(animation->frames.back(), 1.0f);
    EXPECT_EQ(callbacks, 1);
}

TEST_F(ScriptedAnimationPlayerTest, ASecondPlayRestartsWithTheNewAnimationAndDropsTheFirstCallback) {
    int firstCallbacks = 0;
    player.Play(animation, 1.0f, false, false, [&] { ++firstCallbacks; });
    runtime.Step(0.25f);
    auto second = std::make_shared<RecordingAnimation>();
    player.Play(second, 0.5f, false, false, Count());
    // Two steps finish the second play. The other two bring the total to 1.25 s, past the point
    // where the first play would have ended, so its callback has had its chance to run.
    for (int i = 0; i < 4; ++i) runtime.Step(0.25f);
    EXPECT_EQ(animation->frames, (std::vector<float>{0.0f, 0.25f}));
    EXPECT_EQ(second->frames, (std::vector<float>{0.0f, 0.5f, 1.0f}));
    EXPECT_EQ(firstCallbacks, 0);
    EXPECT_EQ(callbacks, 1);
}

TEST_F(ScriptedAnimationPlayerTest, EndActionsRunCallbackThenDestroyThenDisable) {
    // Both start as true so that the test also fails if the callback never runs.
    bool destroyedBeforeCallback = true;
    bool disabledBeforeCallback = true;
    player.Play(animation, 0.25f, true, true, [&] {
        destroyedBeforeCallback = holder.isDestroyRequested();
        disabledBeforeCallback = !player.enabled();
    });
    // A handle can be asked whether its object still exists. The holder and player references
    // dangle once the object is destroyed, so they must not be used after the step.
    Engine::Handle<Engine::GameObject> item = &holder;
    runtime.Step(0.25f);
    EXPECT_FALSE(destroyedBeforeCallback);
    EXPECT_FALSE(disabledBeforeCallback);
    EXPECT_FALSE(item) << "the holding object goes at the end of the frame";
}

TEST_F(ScriptedAnimationPlayerTest, DisablingAtTheEndStopsTheNextPlayUntilTheOwnerEnablesThePlayer) {
    // The third argument asks for the player to be disabled at the end, the fourth for the holding
    // object to be destroyed. With just the first set, the object survives for the next play.
    player.Play(animation, 0.25f, true, false);
    runtime.Step(0.25f);
    EXPECT_FALSE(player.enabled());
    auto next = std::make_shared<RecordingAnimation>();
    // Play draws progress 0 itself, even on a disabled player, but doesn't enable it again, so the
    // next step adds no frame.
    player.Play(next, 0.25f, false, false, Count());
    runtime.Step(0.25f);
    EXPECT_EQ(next->frames, std::vector<float>{0.0f}) << "a disabled player does not advance";
    player.SetEnabled(true);
    runtime.Step(0.25f);
    EXPECT_EQ(next->frames, (std::vector<float>{0.0f, 1.0f}));
    EXPECT_EQ(callbacks, 1);
}

TEST_F(ScriptedAnimationPlayerTest, AChainedPlayInTheCallbackDecidesTheEndFlags) {
    auto next = std::make_shared<RecordingAnimation>();
    // The outer play asks for both end actions, but the chained play replaces its flags with false
    // before they are read, so the object lives and the player stays enabled.
    player.Play(animation, 0.25f, true, true, [&] { player.Play(next, 0.5f, false, false, Count()); });
    Engine::Handle<Engine::GameObject> item = &holder;
    runtime.Step(0.25f);
    ASSERT_TRUE(item) << "the flags were read after the callback, from the chained play";
    EXPECT_TRUE(player.enabled());
    // The chained play drew 0 in the frame that started it and didn't advance there, so it needs
    // two full steps of 0.25 to cover its 0.5 s.
    runtime.Step(0.25f);
    runtime.Step(0.25f);
    EXPECT_EQ(next->frames, (std::vector<float>{0.0f, 0.5f, 1.0f}));
    EXPECT_EQ(callbacks, 1);
}

} // namespace
