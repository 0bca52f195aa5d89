// The blast line: its build order and colours, a step's timing and recoil, presses during a
// step, and a line that has no boxes.
#include <gtest/gtest.h>

#include <memory>

#include "Engine/Core/Runtime.h"
#include "Engine/Debug/Log.h"
#include "Engine/Tween/TweenSystem.h"
#include "GAME/Scripts/BlastMiniGame/ColorBox.h"
#include "GAME/Scripts/BlastMiniGame/LineColorBox.h"

namespace {

using GAME::BlastMiniGame::ColorBox;
using GAME::BlastMiniGame::LineColorBox;

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kSpacing = LineColorBox::kBoxSpacing;

// A line whose box template numbers its boxes' colours 0, 1, 2, 0, 1, ... in the order it is
// built; without a template when `withBoxes` is false.
struct Line {
    Engine::Runtime runtime;
    LineColorBox* line = nullptr;
    Engine::Transform* carrier = nullptr;
    std::shared_ptr<int> built = std::make_shared<int>(0);

    explicit Line(bool withBoxes = true) {
        Engine::Runtime::BuildScope build(runtime);
        Engine::GameObject& root = runtime.CreateObject("Line");
        carrier = &runtime.CreateObject("Carrier", &root.transform()).transform();
        line = &root.AddComponent<LineColorBox>();
        line->innerWrapper = carrier;
        if (withBoxes)
            line->boxPrefab = Engine::MakeTemplate("Box", [counter = built](Engine::GameObject& box) {
                box.AddComponent<ColorBox>().colorIndex = (*counter)++ % 3;
            });
    }
    float Z() const { return carrier->localPosition().z; }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) runtime.Step(kFrame);
    }
    // Space, seen by the line in the next frame, which this steps.
    void Press() {
        runtime.input().QueueKeyPress(Engine::KeyCode::Space);
        Step();
    }
};

TEST(LineColorBox, TheFirstFrameBuildsTenBoxesFrontFirstOneSpacingApart) {
    Line l;
    l.Step();
    ASSERT_EQ(l.line->colorBoxes.size(), 10u);
    EXPECT_EQ(l.line->counterBox(), 10);
    ASSERT_EQ(l.carrier->childCount(), 10);
    for (int n = 0; n < 10; ++n) {
        SCOPED_TRACE("box " + std::to_string(n));
        ColorBox* box = l.line->colorBoxes[static_cast<std::size_t>(n)].get();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->colorIndex, n % 3) << "the template's colour, in the order the boxes were built";
        EXPECT_EQ(&box->transform(), &l.carrier->GetChild(n)) << "in the carrier, in line order";
        const Engine::Vector3 p = box->transform().localPosition();
        EXPECT_FLOAT_EQ(p.x, 0.0f);
        EXPECT_FLOAT_EQ(p.y, 0.0f);
        EXPECT_NEAR(p.z, kSpacing * static_cast<float>(n), 1e-5f);
    }
    l.line->Spawn();
    EXPECT_NEAR(l.line->colorBoxes.back()->transform().localPosition().z, 10 * kSpacing, 1e-5f) << "the next box goes at the back";
}

TEST(LineColorBox, AStepGoesInRecoilsAndSettlesOneSpacingNearerIn035Seconds) {
    Line l;
    l.Step();
    l.Press(); // frame 0 of the step: the tweens start in the next frame
    // In 0.15 s ease-in to -0.41 (9 frames), out to -0.31 in 0.1 s (6), back in 0.1 s (6).
    struct Sample {
        int frame;
        float z;
    };
    const Sample samples[] = {
        {0, 0.0f},
        {3, -kSpacing * (1.0f / 9.0f)},               // ease-in: a ninth of the way after a third of the time
        {9, -kSpacing},                               // passes the target
        {12, -kSpacing + 0.1f * (1.0f - 0.25f)},      // ease-out: three quarters of the recoil at half time
        {15, -kSpacing + 0.1f},                       // the recoil's end
        {18, -kSpacing + 0.05f},                      // half way back
        {21, -kSpacing},                              // settled, 0.35 s after the press
        {40, -kSpacing},
    };
    int frame = 0;
    for (const Sample& s : samples) {
        l.Step(s.frame - frame);
        frame = s.frame;
        EXPECT_NEAR(l.Z(), s.z, 1e-4f) << "frame " << frame;
        if (frame == 21) {
            EXPECT_EQ(l.runtime.system<Engine::TweenSystem>().ActiveCount(), 0u) << "the step is over";
        }
    }
}

TEST(LineColorBox, APressDuringAStepAimsOneSpacingBeyondWhereTheCarrierIsThen) {
    Line l;
    l.Step();
    l.Press();
    l.Step(5);
    const float between = l.Z();
    ASSERT_LT(between, 0.0f);
    ASSERT_GT(between, -kSpacing);
    l.Press();
    l.Step(60);
    EXPECT_NEAR(l.Z(), between - kSpacing, 1e-4f) << "not on the grid of spacings";
}

TEST(LineColorBox, TenStepsCarryTheWholeLinePastTheCarriersOrigin) {
    Line l;
    l.Step();
    for (int i = 0; i < 10; ++i) {
        l.Press();
        l.Step(24);
    }
    EXPECT_NEAR(l.Z(), -10 * kSpacing, 1e-4f);
    ASSERT_EQ(l.line->colorBoxes.size(), 10u) << "boxes are never removed";
    for (const auto& box : l.line->colorBoxes) EXPECT_LT(l.Z() + box->transform().localPosition().z, 0.0f);
}

TEST(LineColorBox, ALineWithoutABoxTemplateSaysSoStaysEmptyAndStillSteps) {
    Engine::LogCapture log;
    Line l(false);
    l.Step();
    EXPECT_TRUE(log.Contains("has no box template"));
    EXPECT_TRUE(l.line->colorBoxes.empty());
    EXPECT_EQ(l.carrier->childCount(), 0);
    l.Press();
    l.Step(30);
    EXPECT_NEAR(l.Z(), -kSpacing, 1e-4f);
}

} // namespace
