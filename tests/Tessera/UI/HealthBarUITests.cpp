// The health bar: segments and the whole they stand for, the value shown at once, the trail's
// wait and slide (or jump), restarts mid-slide, and hiding when emptied.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Engine/Core/Runtime.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/UIFactory.h"
#include "Tessera/Scripts/UI/HealthBarUI.h"

using namespace Engine;
using Tessera::UI::HealthBarUI;

namespace {

// Waits and slides are checked in whole frames of this length: the 0.4 s wait is 20 frames and the
// 0.3 s slide is 15.
constexpr float kFrame = 0.02f;

// A complete bar under one root object. The runtime is declared first, so it exists before the
// constructor body creates the canvas and is destroyed after the other members.
struct Bar {
    Runtime runtime;
    HealthBarUI* bar = nullptr;
    Image *inner = nullptr, *trail = nullptr, *mask = nullptr;
    std::vector<SpriteRef> masks;

    Bar() {
        Canvas& canvas = UIFactory::CreateCanvas();
        GameObject& root = UIFactory::CreateRect("Bar", canvas.transform(), {0, 0}, {200, 20}).gameObject();
        inner = &UIFactory::CreateImage("Inner", root.transform(), {0, 0}, {200, 20});
        trail = &UIFactory::CreateImage("Trail", root.transform(), {0, 0}, {200, 20});
        mask = &UIFactory::CreateImage("Mask", root.transform(), {0, 0}, {200, 20});
        bar = &root.AddComponent<HealthBarUI>();
        bar->innerBar = inner;
        bar->middleBar = trail;
        bar->mask = mask;
        // Each sprite gets a different size, so a check can tell which of the four was picked.
        for (int i = 0; i < 4; ++i) masks.push_back(Sprite::Circle(8 + i));
        bar->maskSprites = masks;
    }
    // Runs frames for `seconds` of game time.
    void Run(float seconds) {
        // Rounds instead of truncating, because a quotient such as 0.38 / 0.02 can land just below
        // 19 in floating point and lose a frame.
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrame)); i < n; ++i) runtime.Step(kFrame);
    }
    bool shown() const { return bar->gameObject().activeSelf(); }
};

TEST(HealthBar, SegmentsOfTheBarDecideItsWholeAndItsMaskPicture) {
    struct Case {
        int maxHealth, healthInBar;
        int picture; // index into maskSprites, -1: none
        float whole, fill;
    };
    // The segment count is the maximum divided by the segment size, rounded up, and at least 1.
    // For 250 in bars of 100 that is 3 segments, a whole of 300 and picture 2. For 101 in bars of
    // 20 it is 6 segments, more than the four pictures cover, so the mask gets none.
    const Case cases[] = {{250, 100, 2, 300, 250.0f / 300}, {100, 100, 0, 100, 1}, {0, 100, 0, 100, 0},
                          {101, 20, -1, 120, 101.0f / 120}, {80, 20, 3, 80, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.maxHealth) + " in bars of " + std::to_string(c.healthInBar));
        Bar b;
        b.bar->SetMaxHealth(c.maxHealth, c.healthInBar);
        EXPECT_EQ(b.mask->sprite, c.picture < 0 ? nullptr : b.masks[static_cast<std::size_t>(c.picture)]);
        EXPECT_FLOAT_EQ(b.bar->maxHealth(), c.whole);
        EXPECT_FLOAT_EQ(b.inner->fillAmount(), c.fill);
    }
    Bar b;
    // A segment size of 0 can't divide the maximum, so it is rejected with an exception.
    EXPECT_THROW(b.bar->SetMaxHealth(100, 0), std::invalid_argument);
}

TEST(HealthBar, AHitDropsTheValueAtOnceWhileTheTrailWaitsThenSlides) {
    Bar b;
    b.bar->SetMaxHealth(100, 100);
    // Long enough for the trail to settle after the setup, so the timings below start from a trail
    // at rest.
    b.Run(1.0f);
    ASSERT_FLOAT_EQ(b.trail->fillAmount(), 1.0f);
    b.bar->SetValue(40);
    EXPECT_FLOAT_EQ(b.inner->fillAmount(), 0.4f) << "at once";
    b.Run(0.38f);
    EXPECT_FLOAT_EQ(b.trail->fillAmount(), 1.0f) << "the trail waits 0.4 s";
    b.Run(0.16f); // 0.54 s: 0.14 s into the 0.3 s slide
    // The trail covers 0.6 in 0.3 s at a steady rate, so after 0.14 s it stands at about 0.72.
    EXPECT_NEAR(b.trail->fillAmount(), 1.0f - 0.6f * 0.14f / 0.3f, 0.005f);
    // This reaches 0.70 s, the very end of wait plus slide, where rounding in the summed frame
    // times may leave the trail slightly short. The exact check waits for the next run.
    b.Run(0.16f);
    EXPECT_NEAR(b.trail->fillAmount(), 0.4f, 0.005f);
    b.Run(0.1f);
    EXPECT_FLOAT_EQ(b.trail->fillAmount(), 0.4f);
    EXPECT_EQ(b.bar->remaining(), 0.0f);
    EXPECT_TRUE(b.shown());
}

TEST(HealthBar, ANewValueDuringTheSlideRestartsFromTheTrailsFillWithAFreshWait) {
    Bar b;
    b.bar->SetMaxHealth(100, 100);
    b.Run(1.0f);
    b.bar->SetValue(0);
    b.Run(0.56f); // 0.16 s into the slide
    const float from = b.trail->fillAmount();
    ASSERT_NEAR(from, 1.0f - 0.16f / 0.3f, 0.005f);
    // The new value lies above the trail, which stands at about 0.47, so the trail must now rise
    // to 0.8 instead of falling further.
    b.bar->SetValue(80);
    EXPECT_FLOAT_EQ(b.inner->fillAmount(), 0.8f);
    b.Run(0.38f);
    EXPECT_FLOAT_EQ(b.trail->fillAmount(), from) << "a fresh wait from where the trail stood";
    // 0.72 s after the new value, just past the full 0.7 s of wait and slide.
    b.Run(0.34f);
    EXPECT_FLOAT_EQ(b.trail->fillAmount(), 0.8f);
    EXPECT_TRUE(b.shown()) << "the value above 0 arrived first: the bar stays";
}

TEST(HealthBar, AnEmptiedBarHidesWhenItsTrailArrivesAndShowsAgainWithTheNextValue) {
    for (bool animate : {true, false}) {
        SCOPED_TRACE(animate ? "sliding" : "jumping");
        Bar b;
        b.bar->animate = animate;
        // Two segments of 25 make a whole of 50, which is why the value of 10 further down fills
        // 0.2.
        b.bar->SetMaxHealth(50, 25);
        b.Run(1.0f);
        b.bar->SetValue(0);
        b.Run(0.6f);
        EXPECT_TRUE(b.shown());
        // At 0.6 s a sliding trail is down to about 0.33, while a jumping one is still full.
        // Comparing with !animate checks both passes of the loop in one line.
        EXPECT_EQ(b.trail->fillAmount() == 1.0f, !animate) << "without animate the trail holds until it jumps";
        b.Run(0.12f);
        EXPECT_FALSE(b.shown()) << "hidden once the trail arrived, after relaxTime + animationTime";
        EXPECT_FLOAT_EQ(b.trail->fillAmount(), 0.0f);
        // The bar's own object is inactive at this point, so setting a value has to activate it
        // again.
        b.bar->SetValue(10);
        EXPECT_TRUE(b.shown());
        EXPECT_FLOAT_EQ(b.inner->fillAmount(), 0.2f);
    }
}

} // namespace
