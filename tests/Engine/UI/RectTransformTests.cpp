// Rectangle layout: anchors, pivot and size under a scaled canvas, and the Transform as the truth.
#include <gtest/gtest.h>

#include <functional>

#include "Engine/Core/Runtime.h"
#include "Engine/Rendering/Graphics.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/UIFactory.h"

using namespace Engine;

namespace {

// Places rectangles under a scaled canvas and checks that anchors, pivot, size and anchored
// position lead to the expected world corners, which on this canvas are screen pixels. The Layout
// fixture makes the canvas and its Make helper builds each rectangle in canvas units. Tests then
// change the screen, the scaler, the parent or the transform and read the result without stepping
// a frame, so the layout has to be current at each read. This helper compares x and y and ignores
// z.
void ExpectNear(Vector3 actual, Vector2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// The default window (540 × 960) under a canvas authored for 1080 × 1920: half a pixel per unit.
struct Layout : ::testing::Test {
    Runtime runtime;
    Canvas* canvas = nullptr;
    void SetUp() override { canvas = &UIFactory::CreateCanvas(); }
    // The position is set last because SetPivot changes the anchored position to keep the
    // rectangle in place, so a position set before it could be shifted.
    RectTransform& Make(Transform& parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 size, Vector2 position) {
        RectTransform& rt = UIFactory::CreateRect("Rect", parent, {}, {}, {});
        rt.SetAnchors(anchorMin, anchorMax);
        rt.SetPivot(pivot);
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition(position);
        return rt;
    }
};

TEST_F(Layout, AnchorsPivotAndSizePlaceTheRectangleOnTheScreen) {
    // Both ratios agree, 540 / 1080 and 960 / 1920, so the scale is 0.5 whatever the width-height
    // match is.
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, size, position;
        Vector2 screenBottomLeft, screenTopRight; // pixels
    };
    // Sizes and positions are in canvas units, the corners in pixels at half scale. For the inset
    // corner, (-20, -40) puts the top-right at (540 - 10, 960 - 20) = (530, 940), and 200 × 100
    // units reach back 100 × 50 pixels to (430, 890). On a stretched axis the size is added to the
    // anchor span: 1080 - 100 = 980 units, or 490 pixels, from 25 to 515.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}, {220, 455}, {320, 505}},
        {"top-right corner, inset", {1, 1}, {1, 1}, {1, 1}, {200, 100}, {-20, -40}, {430, 890}, {530, 940}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-100, -100}, {0, 0}, {25, 25}, {515, 935}},
        {"bottom bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 200}, {0, 50}, {0, 25}, {540, 125}},
        {"pivot off centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {100, 100}, {10, 0}, {275, 430}, {325, 480}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform& rt = Make(canvas->transform(), c.anchorMin, c.anchorMax, c.pivot, c.size, c.position);
        auto corners = rt.GetWorldCorners();
        ExpectNear(corners[0], c.screenBottomLeft, "bottom-left");
        ExpectNear(corners[2], c.screenTopRight, "top-right");
        // The getter has to give back exactly the value set, with no rounding picked up from the
        // canvas scale.
        EXPECT_EQ(rt.anchoredPosition(), c.position);
    }
}

TEST_F(Layout, ChildrenLayOutInTheirParentsRectangle) {
    RectTransform& parent = Make(canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 400}, {0, 0});
    RectTransform& child = Make(parent.transform(), {0, 0}, {0, 0}, {0, 0}, {100, 100}, {10, 10});
    auto corners = child.GetWorldCorners();
    // The parent is 200 pixels wide and high around (270, 480), so its bottom-left is (170, 380).
    // The child's offset of 10 units adds 5 pixels.
    ExpectNear(corners[0], {175, 385}, "bottom-left");
    ExpectNear(corners[2], {225, 435}, "top-right");
    RectTransform& fill = Make(parent.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    EXPECT_EQ(fill.rect().size(), (Vector2{400, 400}));
    parent.SetSizeDelta({600, 200});
    EXPECT_EQ(fill.rect().size(), (Vector2{600, 200})) << "stretched children follow the parent's size";
    // At 600 × 200 units the parent's bottom-left moves to (120, 430), and the child keeps its 5
    // pixels from there.
    ExpectNear(child.GetWorldCorners()[0], {125, 435}, "a corner-anchored child follows the parent's corner");
}

TEST_F(Layout, TheScalerMatchesWidthHeightOrABlend) {
    struct Case {
        int width, height;
        float match;
        float scale;
    };
    // For the square screen the width ratio is 1080 / 1080 = 1 and the height ratio 1080 / 1920 =
    // 0.5625. A match of 0 takes the first, 1 the second, and 0.5 gives √(1 × 0.5625) = 0.75.
    const Case cases[] = {
        {1080, 1920, 0.5f, 1.0f},
        {540, 960, 0.0f, 0.5f},
        {1080, 1080, 0.0f, 1.0f},
        {1080, 1080, 1.0f, 0.5625f},
        {1080, 1080, 0.5f, 0.75f}, // the geometric mean of the two
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " match " << c.match);
        Graphics::Of(runtime).SetScreenSize(c.width, c.height);
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
        Rect r = canvas->rectTransform().rect();
        EXPECT_NEAR(r.width * c.scale, static_cast<float>(c.width), 1e-2f) << "the canvas covers the screen";
        EXPECT_NEAR(r.height * c.scale, static_cast<float>(c.height), 1e-2f);
    }
}

TEST_F(Layout, TheScaleFollowsTheScreenAndTheScalerOnceLaidOut) {
    RectTransform& fill = Make(canvas->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // Reading the size first makes sure a layout has been worked out, so the changes below must
    // replace a result that already exists.
    EXPECT_EQ(fill.rect().size(), (Vector2{1080, 1920}));
    struct Change {
        const char* name;
        std::function<void()> apply;
        Vector2 size; // the full-screen child's rectangle afterwards
    };
    // Each change builds on the ones before it, so the order of the rows matters. The first has
    // ratios 1 and 0.5, blended to √0.5 ≈ 0.7071, and 1080 / 0.7071 ≈ 1527.35. Matching the height
    // then gives 0.5 and 1080 / 0.5 = 2160. The new reference gives 960 / 480 = 2, so the width is
    // 540, and the narrower screen halves it to 270.
    const Change changes[] = {
        {"a wider screen", [&] { Graphics::Of(runtime).SetScreenSize(1080, 960); }, {1527.35f, 1357.65f}},
        {"matched to the height", [&] { canvas->matchWidthOrHeight = 1.0f; }, {2160, 1920}},
        {"another reference", [&] { canvas->referenceResolution = {540, 480}; }, {540, 480}},
        {"the screen back", [&] { Graphics::Of(runtime).SetScreenSize(540, 960); }, {270, 480}},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        c.apply();
        EXPECT_NEAR(fill.rect().width, c.size.x, 0.05f);
        EXPECT_NEAR(fill.rect().height, c.size.y, 0.05f);
        EXPECT_NEAR(fill.GetWorldCorners()[2].x, static_cast<float>(Graphics::Of(runtime).screenWidth()), 0.05f);
    }
}

TEST_F(Layout, MovingTheTransformMovesTheAnchoredPosition) {
    RectTransform& rt = Make(canvas->transform(), {1, 1}, {1, 1}, {0.5f, 0.5f}, {100, 100}, {-100, -100});
    // The anchor is the screen's top-right corner, (540, 960), and -100 units are -50 pixels.
    ExpectNear(rt.transform().position(), {490, 910}, "screen point of the pivot");
    // Writes the transform directly, so the anchored position has to be derived back from it: (270
    // - 540) / 0.5 = -540 and (480 - 960) / 0.5 = -960.
    rt.transform().SetPosition({270, 480, 0}); // a floating text placed at a screen point
    EXPECT_EQ(rt.anchoredPosition(), (Vector2{-540, -960}));

    // A new parent keeps the screen point; the anchored position is then relative to it.
    RectTransform& other = Make(canvas->transform(), {0, 0}, {0, 0}, {0, 0}, {200, 200}, {0, 0});
    rt.transform().SetParent(&other.transform(), true);
    ExpectNear(rt.transform().position(), {270, 480}, "kept on the screen");
    // The new parent's bottom-left lies at canvas (-540, -960), its top-right anchor (1, 1) at
    // (200, 200) of its own; the screen centre is (540, 960) of its own.
    EXPECT_EQ(rt.anchoredPosition(), (Vector2{340, 760}));
}

TEST_F(Layout, AScreenResizeKeepsAnchoredPositionsAndMovesWithTheAnchors) {
    RectTransform& badge = Make(canvas->transform(), {1, 1}, {1, 1}, {1, 1}, {100, 100}, {-20, -20});
    // The height stays 960, so the scale is 0.5 before and after the resize. The inset of 20 units
    // is 10 pixels both times: 540 - 10 = 530, then 720 - 10 = 710.
    canvas->matchWidthOrHeight = 1.0f; // scale by height only, so a wider screen adds width
    ExpectNear(badge.GetWorldCorners()[2], {530, 950}, "top-right before");
    Graphics::Of(runtime).SetScreenSize(720, 960);
    EXPECT_EQ(badge.anchoredPosition(), (Vector2{-20, -20}));
    ExpectNear(badge.GetWorldCorners()[2], {710, 950}, "follows the screen's right edge");
}

// The pivot goes from the centre to the bottom-left corner, half the size away, so the anchored
// position takes up the difference: (40 - 100, 20 - 50) = (-60, -30).
TEST_F(Layout, SettingThePivotKeepsTheRectangleWhereItIs) {
    RectTransform& rt = Make(canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {40, 20});
    auto before = rt.GetWorldCorners();
    rt.SetPivot({0, 0});
    auto after = rt.GetWorldCorners();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(before[static_cast<std::size_t>(i)], after[static_cast<std::size_t>(i)]);
    EXPECT_EQ(rt.anchoredPosition(), (Vector2{-60, -30}));
}

TEST_F(Layout, ScreenPointsTurnIntoLocalPointsOfRotatedAndScaledRectangles) {
    RectTransform& rt = Make(canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0});
    rt.transform().SetLocalEulerAngles({0, 0, 90});
    rt.transform().SetLocalScale({2, 1, 1});
    Vector2 local;
    ASSERT_TRUE(rt.ScreenPointToLocalPoint({270, 480 + 100}, nullptr, local));
    // 100 pixels up is 200 canvas units up; turned by 90° that is +x, halved by the scale of 2.
    EXPECT_NEAR(local.x, 100.0f, 1e-3f);
    EXPECT_NEAR(local.y, 0.0f, 1e-3f);
    // 99 pixels up is 99 along the local x axis, just inside the half width of 100.
    EXPECT_TRUE(rt.ContainsScreenPoint({270, 480 + 99}, nullptr));
    // 30 pixels sideways is 60 canvas units along the local y axis, beyond the half height of 50.
    // Without the turn the point would be inside.
    EXPECT_FALSE(rt.ContainsScreenPoint({270 + 30, 480}, nullptr)) << "the rectangle's height now lies across";
}

} // namespace
