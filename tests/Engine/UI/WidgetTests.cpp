// Controls: buttons, sliders, toggles and scroll views, driven as a player drives them.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "Engine/Core/Runtime.h"
#include "Engine/Rendering/Graphics.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/ScrollRect.h"
#include "Engine/UI/Slider.h"
#include "Engine/UI/Toggle.h"
#include "Engine/UI/UIFactory.h"

using namespace Engine;

namespace {

// A 200 × 200 screen under a canvas of two units per pixel (reference 400 × 400).
struct Widgets : ::testing::Test {
    Runtime runtime;
    Canvas* canvas = nullptr;
    // The screen is 200 pixels wide and the reference 400 units, so one pixel covers two units and
    // the canvas centre sits at pixel (100, 100). A widget made at {0, 0} is therefore hit by a
    // click at that pixel.
    void SetUp() override {
        Graphics::Of(runtime).SetScreenSize(200, 200);
        canvas = &UIFactory::CreateCanvas("Canvas", 0, {400, 400});
    }
    void Step() { runtime.Step(1.0f / 60.0f); }
    // Steps twice after queueing, so that a press and a release landing in separate frames are
    // both handled before the caller checks anything.
    void Click(Vector2 p) {
        runtime.input().QueueClick(p);
        Step();
        Step();
    }
    // Gives the press, each of four moves and the release a frame of their own, so the widget sees
    // a drag spread over time rather than one jump. A drag from x 120 to 80 passes through 110,
    // 100, 90 and 80.
    void Drag(Vector2 from, Vector2 to) {
        runtime.input().QueuePointerDown(0, from);
        Step();
        for (int i = 1; i <= 4; ++i) {
            // The last move has i = 4 and lands exactly on the end point, so the release adds no
            // further travel.
            runtime.input().QueuePointerMove(Vector2::Lerp(from, to, static_cast<float>(i) / 4.0f));
            Step();
        }
        runtime.input().QueuePointerUp(0, to);
        Step();
    }
};

// Takes the button through four states in turn: usable, disabled, blocked by a group above it, and
// inactive. Pointer clicks and direct Press calls must agree in each, and the running count shows
// that a refused press never reaches the listener.
TEST_F(Widgets, AButtonClicksOnlyWhileInteractable) {
    Button& button = UIFactory::CreateButton("Fight", canvas->transform(), "Fight", {0, 0}, {200, 100});
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    Click({100, 100});
    EXPECT_EQ(clicks, 1);
    button.SetInteractable(false);
    Click({100, 100});
    EXPECT_FALSE(button.Press());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button.currentState(), SelectionState::Disabled);
    EXPECT_EQ(button.targetGraphic->tint(), button.colors.disabledColor) << "the disabled look";
    button.SetInteractable(true);
    // The group sits on the canvas object, an ancestor of the button, while the button itself is
    // interactable again. Only the group can explain the click that follows being refused.
    CanvasGroup& group = canvas->gameObject().AddComponent<CanvasGroup>();
    group.interactable = false;
    Click({100, 100});
    EXPECT_EQ(clicks, 1) << "a group above forbids it";
    group.interactable = true;
    EXPECT_TRUE(button.Press());
    EXPECT_EQ(clicks, 2);
    button.gameObject().SetActive(false);
    EXPECT_FALSE(button.Press());
    Click({100, 100});
    EXPECT_EQ(clicks, 2);
}

// The first half checks clamping in the range 0 to 1, the second rounding and range changes. Both
// compare the full list of reported values, so an extra notification fails the test as surely as a
// missing one.
TEST_F(Widgets, ASliderClampsRoundsAndReportsEachChangeOnce) {
    Slider& slider = UIFactory::CreateSlider("Hp", canvas->transform(), {0, 0}, {300, 40}, 0, 1, 0);
    std::vector<float> reported;
    slider.onValueChanged.AddListener([&](float v) { reported.push_back(v); });
    struct Case {
        float set;
        float stored;
    };
    // The slider starts at 0. Setting 0.25 reports 0.25, 1.3 is clamped and reports 1, 1.0 equals
    // the stored value and reports nothing, and -4 is clamped and reports 0: four sets, three
    // reports.
    const Case cases[] = {{0.25f, 0.25f}, {1.3f, 1.0f}, {1.0f, 1.0f}, {-4.0f, 0.0f}};
    for (const Case& c : cases) {
        slider.SetValue(c.set);
        EXPECT_FLOAT_EQ(slider.value(), c.stored) << "set " << c.set;
    }
    EXPECT_EQ(reported, (std::vector<float>{0.25f, 1.0f, 0.0f})) << "a set that changes nothing raises nothing";

    reported.clear();
    // The value is 0 here, so widening the range and switching to whole numbers must leave it
    // alone without a report. The later list of exactly 2 and 4 depends on that.
    slider.SetMaxValue(10);
    slider.SetWholeNumbers(true);
    slider.SetValue(2.5f);
    EXPECT_FLOAT_EQ(slider.value(), 2.0f) << "whole numbers round half to even";
    slider.SetValue(3.5f);
    EXPECT_FLOAT_EQ(slider.value(), 4.0f);
    // 4.2 rounds to the 4 already held, so the comparison for a change has to come after rounding.
    slider.SetValue(4.2f);
    EXPECT_EQ(reported, (std::vector<float>{2.0f, 4.0f}));
    slider.SetMaxValue(3);
    EXPECT_FLOAT_EQ(slider.value(), 3.0f) << "a smaller range re-clamps, and says so";
    EXPECT_FLOAT_EQ(reported.back(), 3.0f);
    // Neither this silent set nor the NaN after it may notify. The count stays at three: 2, 4 and
    // the re-clamped 3.
    slider.SetValueWithoutNotify(1);
    slider.SetValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(slider.value(), 1.0f) << "not a number is ignored";
    EXPECT_EQ(reported.size(), 3u);
    // With a range of 0 to 3 and a value of 1, the fill's right anchor belongs at one third. The
    // silent set has to move the fill too.
    EXPECT_NEAR(slider.fillRect->anchorMax().x, 1.0f / 3.0f, 1e-5f) << "the fill shows the value";
}

TEST_F(Widgets, PressingAndDraggingASliderSetsItFromThePointer) {
    // 300 units wide = 150 pixels, from x 25 to 175 on the screen.
    Slider& slider = UIFactory::CreateSlider("Volume", canvas->transform(), {0, 0}, {300, 40}, 0, 100, 0);
    // 62.5 is 37.5 pixels past the left end at 25, a quarter of the 150-pixel width, which gives
    // 25 out of 100.
    Click({62.5f, 100});
    EXPECT_NEAR(slider.value(), 25.0f, 0.5f);
    Drag({62.5f, 100}, {175, 100});
    EXPECT_NEAR(slider.value(), 100.0f, 0.5f);
    // The slider is 40 units, or 20 pixels, high, so this drag leaves it both to the left and
    // above. It must keep following the pointer because the press began on it.
    Drag({175, 100}, {10, 140});
    EXPECT_NEAR(slider.value(), 0.0f, 1e-4f) << "past the end it stays at the end";
}

TEST_F(Widgets, AToggleFlipsOnClickAndShowsItsMark) {
    Toggle& toggle = UIFactory::CreateToggle("Sound", canvas->transform(), {0, 0}, {80, 80}, true);
    std::vector<bool> changes;
    toggle.onValueChanged.AddListener([&](bool on) { changes.push_back(on); });
    Step();
    EXPECT_TRUE(toggle.graphic->enabled());
    Click({100, 100});
    EXPECT_FALSE(toggle.isOn());
    EXPECT_FALSE(toggle.graphic->enabled());
    // The toggle is already off, so this set must not notify. The list therefore holds just the
    // two clicks, off and then on.
    toggle.SetIsOn(false);
    Click({100, 100});
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));
}

TEST_F(Widgets, AScrollViewMovesItsContentWithTheFingerWithinItsEdges) {
    // Viewport 200 × 200 units (100 pixels); content 800 units wide, 200 high.
    ScrollRect& scroll = UIFactory::CreateScrollView("Map", canvas->transform(), {0, 0}, {200, 200}, {800, 200});
    scroll.vertical = false;
    // Without inertia the content stops where the drag leaves it, which lets the positions below
    // be compared exactly.
    scroll.inertia = false;
    RectTransform& content = *scroll.content.get();
    std::vector<Vector2> moves;
    scroll.onValueChanged.AddListener([&](Vector2 p) { moves.push_back(p); });
    Drag({120, 100}, {80, 110});
    EXPECT_EQ(content.anchoredPosition(), (Vector2{-80, 0})) << "40 pixels are 80 units; vertical is off";
    EXPECT_FALSE(moves.empty());
    // 120 pixels to the right are 240 units, which would take the content from -80 to 160; the
    // left edge holds it at 0.
    Drag({60, 100}, {180, 100});
    EXPECT_EQ(content.anchoredPosition(), (Vector2{0, 0})) << "clamped at the left edge";
    // The right edge is the viewport width less the content width: 200 - 800 = -600. The drag asks
    // for -1080.
    Drag({140, 100}, {-400, 100});
    EXPECT_EQ(content.anchoredPosition(), (Vector2{-600, 0})) << "clamped at the right edge";
    EXPECT_NEAR(scroll.normalizedPosition().x, 1.0f, 1e-4f);
    // A normalized x of 0.5 is half of the 600 units of travel, hence -300.
    scroll.SetNormalizedPosition({0.5f, 0});
    EXPECT_EQ(content.anchoredPosition(), (Vector2{-300, 0}));
    content.SetAnchoredPosition({-2 * 950, 0}); // set from code (a chapter page): not clamped
    EXPECT_EQ(content.anchoredPosition(), (Vector2{-1900, 0}));
}

TEST_F(Widgets, AScrollViewKeepsGlidingAfterAFlick) {
    ScrollRect& scroll = UIFactory::CreateScrollView("List", canvas->transform(), {0, 0}, {200, 200}, {2000, 200});
    scroll.vertical = false;
    RectTransform& content = *scroll.content.get();
    // 60 pixels to the left are 120 units of the 1800 available, so the content has plenty of room
    // to glide before it meets an edge.
    Drag({150, 100}, {90, 100});
    float released = content.anchoredPosition().x;
    for (int i = 0; i < 10; ++i) Step();
    float glided = content.anchoredPosition().x;
    EXPECT_LT(glided, released) << "inertia carries it on";
    // Ten seconds of frames. The check after it compares with exactly zero, so the glide has to
    // end in a full stop and not merely fade towards one.
    for (int i = 0; i < 600; ++i) Step();
    EXPECT_EQ(scroll.velocity(), Vector2::zero()) << "and it comes to rest";
}

} // namespace
