// Stand-on pads: the one-shot pad and the process pad, through real trigger zones. A character
// who leaves early gets nothing; one who stays gets one action, or a start and steps every tenth
// of a second until the step says stop or the character leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Core/Runtime.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/CharacterController.h"
#include "Tessera/Scripts/IdleArcade/TimerButton.h"
#include "Tessera/Scripts/IdleArcade/TimerProcessButton.h"

namespace {

using namespace Tessera::IdleArcade;
using Engine::Vector3;

// Walks characters onto and off trigger pads and counts frames to pin down when each pad acts. A
// walker starts away from the pad and is moved onto it by setting its position, so the next step
// delivers the entry and already counts that frame's time. The pads record whom they served and on
// which frames they stepped, and the optional bar records each value shown. Many step lengths are
// 1/4 or 1/16 s, which add up exactly in binary, so the one-second limit and the displayed values
// can be compared without a tolerance.
class Hero : public Engine::Behaviour {};

class ProgressBar : public Engine::Behaviour, public IProgressUI {
public:
    std::vector<float> shown;
    void SetProgress(float progress) override { shown.push_back(progress); }
    // Gives -1 when nothing was shown yet, which no test can mistake for an empty bar at 0.
    float last() const { return shown.empty() ? -1.0f : shown.back(); }
};

// Pays the character that stood on it.
class CoinPad : public TimerButton<Hero, ProgressBar> {
public:
    std::vector<std::string> paid;

protected:
    void DoAction(Hero& hero) override { paid.push_back(hero.name()); }
};

// Loads `cargo` boxes onto the character, one per step; records the frame of each step.
class LoadingPad : public TimerProcessButton<Hero, ProgressBar, int> {
public:
    int cargo = 3;
    std::vector<std::string> started;
    std::vector<int> stepFrames;

protected:
    // The returned count becomes the state that each later DoProcess call receives by reference.
    int DoAction(Hero& hero) override {
        started.push_back(hero.name());
        return cargo;
    }
    bool DoProcess(int& left) override {
        stepFrames.push_back(Engine::Time::frameCount());
        // Counts down first, then answers whether to go on: a cargo of 3 gives 2 and 1 with true,
        // then 0 with false, so three steps run.
        return --left > 0;
    }
};

const Vector3 kOnPad{0.0f, 1.0f, 0.0f};
const Vector3 kAway{10.0f, 1.0f, 0.0f};

class TimerButtonTest : public testing::Test {
protected:
    Engine::Runtime runtime;

    template <class Pad>
    Pad& MakePad(bool withDisplay) {
        Engine::GameObject& go = runtime.CreateObject("pad");
        // Made a trigger so that characters can stand inside it and are reported to the pad.
        go.AddComponent<Engine::BoxCollider>(Vector3{2.0f, 2.0f, 2.0f}).SetIsTrigger(true);
        Pad& pad = go.AddComponent<Pad>();
        // Left unset otherwise, which the pads must cope with.
        if (withDisplay) pad.progressUI = &go.AddComponent<ProgressBar>();
        return pad;
    }

    Engine::GameObject& MakeWalker(const std::string& name, bool isHero = true) {
        Engine::GameObject& go = runtime.CreateObject(name);
        // Far from the pad, so creating a walker does not begin a visit.
        go.transform().SetPosition(kAway);
        go.AddComponent<Engine::CharacterController>();
        // The pads look for this component; without it a walker passes through the zone unnoticed.
        if (isHero) go.AddComponent<Hero>();
        return go;
    }

    void Frames(int count, float dt) {
        for (int i = 0; i < count; ++i) runtime.Step(dt);
    }
};

TEST_F(TimerButtonTest, ACharacterWhoLeavesEarlyGetsNothingAndTheDisplayDrops) {
    CoinPad& pad = MakePad<CoinPad>(true);
    Engine::GameObject& hero = MakeWalker("hero");
    hero.transform().SetPosition(kOnPad);
    // Three frames of 0.25 s reach 0.75, one frame short of the action.
    Frames(3, 0.25f);
    EXPECT_EQ(pad.progressUI->shown, (std::vector<float>{0.25f, 0.5f, 0.75f}));
    hero.transform().SetPosition(kAway);
    Frames(4, 0.25f);
    EXPECT_TRUE(pad.paid.empty());
    EXPECT_EQ(pad.progressUI->last(), 0.0f);
}

TEST_F(TimerButtonTest, StayingGetsOneActionPerVisitWithTheDisplayFullUntilLeaving) {
    CoinPad& pad = MakePad<CoinPad>(true);
    Engine::GameObject& hero = MakeWalker("hero");
    hero.transform().SetPosition(kOnPad);
    // The fourth frame brings the sum to exactly 1.0, and reaching the limit is enough.
    Frames(4, 0.25f);
    EXPECT_EQ(pad.paid, std::vector<std::string>{"hero"});
    EXPECT_EQ(pad.progressUI->last(), 1.0f);
    // Three more seconds on the pad would allow three more actions if the countdown began again
    // without a new entry.
    Frames(12, 0.25f);
    EXPECT_EQ(pad.paid.size(), 1u) << "one action per visit";
    EXPECT_EQ(pad.progressUI->last(), 1.0f);

    hero.transform().SetPosition(kAway);
    // One frame away is enough to end the visit and empty the bar, so the next entry counts from
    // zero.
    Frames(1, 0.25f);
    EXPECT_EQ(pad.progressUI->last(), 0.0f);
    hero.transform().SetPosition(kOnPad);
    Frames(4, 0.25f);
    EXPECT_EQ(pad.paid.size(), 2u) << "leaving and coming back is a new visit";
}

TEST_F(TimerButtonTest, ASecondCharacterRestartsTheCountdownAndIsTheOneServed) {
    CoinPad& pad = MakePad<CoinPad>(false);
    Engine::GameObject& first = MakeWalker("first");
    Engine::GameObject& second = MakeWalker("second");
    MakeWalker("crate", false).transform().SetPosition(kOnPad); // no Hero: ignored
    first.transform().SetPosition(kOnPad);
    Frames(3, 0.25f);
    // The first character has 0.75 s by now. The entry starts over, so after three more frames the
    // first has stood 1.5 s and still nothing is paid; the fourth completes the second character's
    // own second.
    second.transform().SetPosition(kOnPad);
    Frames(3, 0.25f);
    EXPECT_TRUE(pad.paid.empty());
    Frames(1, 0.25f);
    EXPECT_EQ(pad.paid, std::vector<std::string>{"second"}) << "a pad without a display works all the same";
}

TEST_F(TimerButtonTest, TheProcessPadStartsAfterOneSecondAndStepsEveryTenthUntilTheStepSaysStop) {
    LoadingPad& pad = MakePad<LoadingPad>(true);
    Engine::GameObject& hero = MakeWalker("hero");
    hero.transform().SetPosition(kOnPad);
    // 15 / 16 = 0.9375, the last value before the start in frame 16.
    Frames(15, 0.0625f);
    EXPECT_TRUE(pad.started.empty());
    EXPECT_EQ(pad.progressUI->last(), 0.9375f) << "the countdown shows its seconds";
    Frames(1, 0.0625f);
    EXPECT_EQ(pad.started, std::vector<std::string>{"hero"});
    EXPECT_EQ(pad.progressUI->last(), 1.0f);
    // The step timer starts in the start frame (16) with that frame's 1/16 s: steps fall on
    // every second frame after it, and the third says stop.
    Frames(20, 0.0625f);
    // The step timer drops what is left over instead of carrying it. Frame 17 reaches 0.125 and
    // begins again from 0, so the next steps fall on 19 and 21; carrying the 0.025 would have put
    // the third on 20.
    EXPECT_EQ(pad.stepFrames, (std::vector<int>{17, 19, 21}));
    EXPECT_FALSE(pad.processStarted());
    EXPECT_EQ(pad.progressUI->last(), 1.0f) << "the display stays full until the character leaves";
    EXPECT_EQ(pad.started.size(), 1u);
}

TEST_F(TimerButtonTest, TheProcessPadStepsForAsLongAsTheCharacterStaysAndStopsWhenItLeaves) {
    LoadingPad& pad = MakePad<LoadingPad>(true);
    pad.cargo = 1000;
    Engine::GameObject& hero = MakeWalker("hero");
    hero.transform().SetPosition(kOnPad);
    // The start falls in frame 16 and the steps on 17, 19 and so on up to 55, which makes 20.
    Frames(16 + 40, 0.0625f);
    EXPECT_EQ(pad.stepFrames.size(), 20u);
    hero.transform().SetPosition(kAway);
    // The next step was due in frame 57, the first one away, so the count staying at 20 shows that
    // leaving stops the process before that frame's step.
    Frames(10, 0.0625f);
    EXPECT_EQ(pad.stepFrames.size(), 20u);
    EXPECT_EQ(pad.progressUI->last(), 0.0f);
}

TEST_F(TimerButtonTest, TheProcessPadRunsAtMostOneStepPerFrameAndTheFirstInTheStartFrame) {
    LoadingPad& pad = MakePad<LoadingPad>(false);
    pad.cargo = 1000;
    Engine::GameObject& hero = MakeWalker("hero");
    hero.transform().SetPosition(kOnPad);
    Frames(6, 0.3f); // the countdown passes 1 s in frame 4, whose 0.3 s also pass a step
    // Each frame of 0.3 s spans three tenths but yields one step, so a slow frame rate also slows
    // the loading.
    EXPECT_EQ(pad.stepFrames, (std::vector<int>{4, 5, 6}));
}

TEST_F(TimerButtonTest, ANewEntryWhileProcessingRestartsTheCountdownAndTheStepsGoOn) {
    LoadingPad& pad = MakePad<LoadingPad>(false);
    pad.cargo = 1000;
    Engine::GameObject& hero = MakeWalker("hero");
    Engine::GameObject& helper = MakeWalker("helper");
    hero.transform().SetPosition(kOnPad);
    // Start in frame 16 and first step in frame 17; frame 18 adds none.
    Frames(18, 0.0625f);
    ASSERT_EQ(pad.stepFrames.size(), 1u);
    helper.transform().SetPosition(kOnPad);
    // These 10 frames last 0.625 s, too short for the newcomer's countdown to finish. Steps due on
    // 19, 21, 23, 25 and 27 add five to the first, hence at least 6.
    Frames(10, 0.0625f);
    EXPECT_TRUE(pad.counting()) << "the countdown runs again, for the newcomer";
    EXPECT_TRUE(pad.processStarted());
    EXPECT_GE(pad.stepFrames.size(), 6u) << "the steps go on";
}

} // namespace
