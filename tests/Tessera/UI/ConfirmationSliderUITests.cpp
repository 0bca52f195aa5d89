// The slide-to-confirm control driven by pointer input through the event system: the knob
// follows a drag, one confirmation past the threshold, the spring back, and a new press per drag.
#include <gtest/gtest.h>

#include "Engine/Core/Runtime.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/UIFactory.h"
#include "Tessera/Scripts/UI/ConfirmationSliderUI.h"

using namespace Engine;
using Tessera::UI::ConfirmationSliderUI;

namespace {

// A track of 400 canvas units across the screen's middle; the canvas halves reference units onto
// the 540 × 960 screen, so the track spans screen x 170..370.
struct Slider {
    Runtime runtime;
    ConfirmationSliderUI* slider = nullptr;
    RectTransform* knob = nullptr;
    int confirmed = 0, pushed = 0;

    Slider() {
        Runtime::BuildScope scope(runtime);
        Canvas& canvas = UIFactory::CreateCanvas();
        Image& track = UIFactory::CreateImage("Track", canvas.transform(), {0, 0}, {400, 80});
        knob = &UIFactory::CreateImage("Knob", track.transform(), {0, 0}, {80, 80}, Color::white(), nullptr, {0, 0.5f}).rectTransform();
        slider = &track.gameObject().AddComponent<ConfirmationSliderUI>();
        slider->handle = knob;
        slider->threshold = 0.85f;
    }
    void Init() {
        slider->Init([this] { ++confirmed; }, [this] { ++pushed; });
    }
    void Frame() { runtime.Step(0.02f); }
    void Down(float x) { runtime.input().QueuePointerDown(0, {x, 480}), Frame(); }
    void Move(float x) { runtime.input().QueuePointerMove({x, 480}), Frame(); }
    void Up(float x) { runtime.input().QueuePointerUp(0, {x, 480}), Frame(); }
    float knobX() const { return knob->anchoredPosition().x; }
};

TEST(ConfirmationSlider, TheKnobFollowsADragAndConfirmsOncePastTheThreshold) {
    Slider s;
    s.Init();
    s.Frame();
    s.Move(172);
    s.Down(172);
    EXPECT_EQ(s.pushed, 1);
    EXPECT_TRUE(s.slider->dragging());
    s.Move(270);
    EXPECT_NEAR(s.slider->value(), 0.5f, 1e-3f);
    EXPECT_NEAR(s.knobX(), 200.0f, 0.2f) << "value × the track's width";
    s.Move(340);
    EXPECT_EQ(s.confirmed, 0) << "0.85 is not past the threshold";
    s.Move(356);
    EXPECT_EQ(s.confirmed, 1);
    EXPECT_FALSE(s.slider->dragging()) << "the confirmation ends the drag";
    s.Move(366);
    EXPECT_EQ(s.confirmed, 1) << "moves after it change nothing";
}

TEST(ConfirmationSlider, ALetGoKnobSpringsBackAtThreeTrackWidthsPerSecondAndANewDragNeedsAPress) {
    Slider s;
    s.Init();
    s.Frame();
    s.Move(172);
    s.Down(172);
    s.Move(320); // 0.75
    s.Up(320);   // this frame springs back by 0.06 already
    const float start = s.slider->value();
    EXPECT_NEAR(start, 0.75f - 0.06f, 1e-3f);
    for (int i = 0; i < 5; ++i) s.Frame();
    EXPECT_NEAR(s.slider->value(), start - 0.3f, 1e-3f);
    EXPECT_NEAR(s.knobX(), s.slider->value() * 400.0f, 0.2f);
    for (int i = 0; i < 20; ++i) s.Frame();
    EXPECT_EQ(s.slider->value(), 0.0f) << "back at the start, and no further";
    EXPECT_NEAR(s.knobX(), 0.0f, 0.2f);

    s.Move(300);
    EXPECT_EQ(s.slider->value(), 0.0f) << "moving without a press does nothing";
    s.Down(300);
    s.Move(110); // left of the track
    EXPECT_EQ(s.slider->value(), 0.0f) << "the value stays on the track";
    s.Move(368);
    EXPECT_EQ(s.confirmed, 1);
}

TEST(ConfirmationSlider, ASliderTouchedBeforeItsCallbacksAreSetStillDrags) {
    Slider s;
    s.Frame();
    s.Move(172);
    s.Down(172);
    s.Move(368);
    EXPECT_FALSE(s.slider->dragging());
    EXPECT_GT(s.slider->value(), 0.85f);
}

} // namespace
