// Headless drawing: cameras, culling, renderers, canvases and text rendered into a surface.
#include <gtest/gtest.h>

#include <memory>

#include "Engine/Core/Runtime.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/Cursor.h"
#include "Engine/Rendering/Graphics.h"
#include "Engine/Rendering/OffscreenRenderer.h"
#include "Engine/Rendering/ShapeRenderer.h"
#include "Engine/Rendering/SkinnedRenderer.h"
#include "Engine/Rendering/SpriteRenderer.h"
#include "Engine/Rendering/TextMesh.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/UIFactory.h"

using namespace Engine;

namespace {

// The same blue the camera clears to, in bytes, so an untouched pixel can be compared exactly.
constexpr Pixel kBackground{0, 0, 255, 255};
constexpr Pixel kRed{255, 0, 0, 255};
constexpr Pixel kGreen{0, 255, 0, 255};

// A 200 × 100 screen seen by an orthographic camera 10 world units high: 10 pixels per unit,
// the world origin at the screen's centre.
struct Scene2D {
    Runtime runtime;
    // Set in the constructor and owned by its object in the runtime. Tests use it to change the
    // camera between frames.
    Camera* camera = nullptr;

    Scene2D() {
        Graphics::Of(runtime).SetScreenSize(200, 100);
        GameObject& go = runtime.CreateObject("Main Camera");
        go.SetTag("MainCamera");
        go.transform().SetPosition({0, 0, -10});
        camera = &go.AddComponent<Camera>();
        camera->orthographic = true;
        // Half the height of the view: 5 units up and 5 down over 100 pixels make 10 pixels per
        // unit.
        camera->orthographicSize = 5;
        camera->backgroundColor = Color::blue();
    }

    // Position and size are in world units. A shape at x = 3 is centred on pixel 100 + 3 × 10 =
    // 130.
    ShapeRenderer& Shape(ShapeKind kind, Vector3 position, Vector2 size, Color color, int layer = 0) {
        GameObject& go = runtime.CreateObject("Shape");
        go.SetLayer(layer);
        go.transform().SetPosition(position);
        auto& shape = go.AddComponent<ShapeRenderer>();
        shape.shape = kind;
        shape.size = size;
        shape.color = color;
        return shape;
    }

    // Draws the scene as it stands now, so a test can change something and call it again. On
    // failure it reports the capture and returns a null frame.
    std::shared_ptr<Texture> Render() {
        auto frame = OffscreenRenderer::Capture(runtime);
        EXPECT_TRUE(frame);
        return frame;
    }
};

// Pixels are read from the top-left; world y up maps to rows going up.
Pixel At(const std::shared_ptr<Texture>& frame, int x, int yFromTop) { return frame->GetPixel(x, yFromTop); }

// Compares red, green and blue, and leaves alpha out. The tolerance takes up the rounding of
// blended colours.
bool Near(Pixel a, Pixel b, int tolerance = 2) {
    auto d = [](uint8_t x, uint8_t y) { return x > y ? x - y : y - x; };
    return d(a.r, b.r) <= tolerance && d(a.g, b.g) <= tolerance && d(a.b, b.b) <= tolerance;
}

TEST(Render, RedBoxWhereTheCameraPutsItAndBackgroundElsewhere) {
    Scene2D s;
    // 2 × 2 units at (3, 1): pixels 120..140 across, rows 30..50 from the top.
    s.Shape(ShapeKind::Box, {3, 1, 0}, {2, 2}, Color::red());
    auto frame = s.Render();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->width(), 200);
    EXPECT_EQ(frame->height(), 100);
    EXPECT_EQ(At(frame, 130, 40), kRed);
    // This pixel and the next lie just inside two opposite corners, so a box too small or shifted
    // by a few pixels fails.
    EXPECT_EQ(At(frame, 122, 32), kRed);
    EXPECT_EQ(At(frame, 138, 48), kRed);
    EXPECT_EQ(At(frame, 130, 55), kBackground) << "below the box";
    EXPECT_EQ(At(frame, 145, 40), kBackground) << "right of the box";
    EXPECT_EQ(At(frame, 10, 90), kBackground);
}

TEST(Render, CullingMaskHidesALayerAndZeroHidesAll) {
    Scene2D s;
    s.Shape(ShapeKind::Box, {-5, 0, 0}, {2, 2}, Color::red(), 0);
    s.Shape(ShapeKind::Box, {5, 0, 0}, {2, 2}, Color::green(), 8);
    // Clears bit 8 and keeps the others. The boxes at x = -5 and x = 5 are centred on pixels 50
    // and 150.
    s.camera->cullingMask = ~(1 << 8);
    auto frame = s.Render();
    EXPECT_EQ(At(frame, 50, 50), kRed);
    EXPECT_EQ(At(frame, 150, 50), kBackground) << "layer 8 is masked out";

    s.camera->cullingMask = 0;
    frame = s.Render();
    EXPECT_EQ(At(frame, 50, 50), kBackground);

    // Bits 0 and 8 are both set again, so both boxes return without having been touched.
    s.camera->cullingMask = 0x7FFFFFFF;
    frame = s.Render();
    EXPECT_EQ(At(frame, 50, 50), kRed);
    EXPECT_EQ(At(frame, 150, 50), kGreen);
}

TEST(Render, InstanceColourAlphaBlendsOverWhatIsBehind) {
    Scene2D s;
    s.Shape(ShapeKind::Box, {0, 0, 1}, {4, 4}, Color::red());
    // Nearer than the red box, so it is blended over it: half of 255 green and half of 255 red
    // give about 128 each.
    ShapeRenderer& veil = s.Shape(ShapeKind::Box, {0, 0, 0}, {2, 2}, Color(0, 1, 0, 0.5f));
    auto frame = s.Render();
    EXPECT_TRUE(Near(At(frame, 100, 50), Pixel{128, 128, 0, 255})) << "half green over red";
    // 1.5 units from the centre: past the veil's half width of 1 and within the red box's 2.
    EXPECT_EQ(At(frame, 100 + 15, 50), kRed) << "outside the veil";

    veil.color.a = 0.0f; // the logic fades one instance out
    frame = s.Render();
    EXPECT_EQ(At(frame, 100, 50), kRed);
}

TEST(Render, SortingOrderThenDistanceDecideWhatIsOnTop) {
    Scene2D s;
    // The nearer box is created first. If hierarchy order were used before distance, the green one
    // would cover it.
    s.Shape(ShapeKind::Box, {0, 0, 0}, {2, 2}, Color::red());      // nearer
    s.Shape(ShapeKind::Box, {0, 0, 5}, {2, 2}, Color::green());    // farther
    EXPECT_EQ(At(s.Render(), 100, 50), kRed) << "equal orders draw far to near";
    ShapeRenderer& back = s.Shape(ShapeKind::Box, {0, 0, 9}, {2, 2}, Color::white());
    // The box is the farthest of the three, so it can only be on top because order is compared
    // before distance.
    back.order = 1;
    EXPECT_EQ(At(s.Render(), 100, 50), (Pixel{255, 255, 255, 255})) << "a higher order draws on top";
}

TEST(Render, CircleCapsuleAndLineCoverTheirShapes) {
    Scene2D s;
    s.Shape(ShapeKind::Circle, {-6, 0, 0}, {4, 4}, Color::red());
    s.Shape(ShapeKind::Capsule, {0, 0, 0}, {2, 6}, Color::green());
    // The size is left at zero, as the ends and the width below give the line its shape. The ends
    // are relative to the object, so the middle falls on pixel 160.
    ShapeRenderer& line = s.Shape(ShapeKind::Line, {6, 0, 0}, {}, Color::white());
    line.lineStart = {-1, -2, 0};
    line.lineEnd = {1, 2, 0};
    line.lineWidth = 0.6f;
    auto frame = s.Render();
    EXPECT_EQ(At(frame, 40, 50), kRed) << "circle centre";
    // 18 pixels across and 18 up is 25.5 from the centre, beyond the radius of 20 but within the
    // 40 × 40 box.
    EXPECT_EQ(At(frame, 40 + 18, 50 - 18), kBackground) << "outside the circle, inside its box";
    EXPECT_EQ(At(frame, 100, 50 - 25), kGreen) << "capsule near its top";
    // The rounded end has radius 10 around a point 20 pixels above the centre. This pixel is 9
    // across and 9 up from there, a distance of 12.7.
    EXPECT_EQ(At(frame, 100 + 9, 50 - 29), kBackground) << "capsule's rounded corner";
    EXPECT_EQ(At(frame, 160, 50), (Pixel{255, 255, 255, 255})) << "line centre";
    EXPECT_EQ(At(frame, 160 + 10, 50 + 10), kBackground) << "beside the line";
}

TEST(Render, SpriteRendererDrawsItsSpriteTintedAndItCanBeChanged) {
    Scene2D s;
    GameObject& go = s.runtime.CreateObject("Coin");
    auto& sr = go.AddComponent<SpriteRenderer>();
    sr.sprite = Sprite::Make(Texture::Solid(20, 20, Color::white()), "white", 10.0f); // 2 × 2 units
    // A white texture takes on the tint unchanged, so red shows here. Later the green texture
    // shows its own colour under a white tint.
    sr.color = Color::red();
    EXPECT_EQ(At(s.Render(), 100, 50), kRed);
    sr.sprite = Sprite::Make(Texture::Solid(20, 20, Color::green()), "green", 10.0f);
    sr.color = Color::white();
    EXPECT_EQ(At(s.Render(), 100, 50), kGreen);
    EXPECT_EQ(At(s.Render(), 115, 50), kBackground);
}

TEST(Render, SkinnedRendererFollowsItsBones) {
    Scene2D s;
    GameObject& figure = s.runtime.CreateObject("Figure");
    GameObject& hip = s.runtime.CreateObject("Hip", &figure.transform());
    GameObject& knee = s.runtime.CreateObject("Knee", &hip.transform());
    // These are world positions. The hip is placed first, because moving it afterwards would carry
    // its child, the knee, along.
    hip.transform().SetPosition({0, 2, 0});
    knee.transform().SetPosition({0, -2, 0});
    auto& skin = figure.AddComponent<SkinnedRenderer>();
    skin.bones = {Handle<Transform>(&hip.transform()), Handle<Transform>(&knee.transform())};
    skin.width = 1.0f;
    skin.color = Color::red();
    auto frame = s.Render();
    EXPECT_EQ(At(frame, 100, 50), kRed) << "on the limb between the bones";
    EXPECT_EQ(At(frame, 130, 50), kBackground);

    // The limb now runs level from (0, 2) to (3, 2). Its middle, (1.5, 2), is pixel 115 across and
    // 30 from the top, while the old spot at the centre is empty.
    knee.transform().SetPosition({3, 2, 0}); // the bone moves, the limb swings with it
    frame = s.Render();
    EXPECT_EQ(At(frame, 100, 50), kBackground);
    EXPECT_EQ(At(frame, 115, 30), kRed);
}

TEST(Render, OverlayCanvasDrawsOverTheWorldInScreenPixels) {
    Scene2D s;
    s.Shape(ShapeKind::Box, {0, 0, 0}, {20, 10}, Color::red()); // fills the screen
    Canvas& canvas = UIFactory::CreateCanvas();
    canvas.scaleMode = CanvasScaleMode::ConstantPixelSize;
    // 20 × 20 pixels centred at (50, 75) from the bottom-left: rows 15..35 from the top.
    UIFactory::CreateImage("Green", canvas.transform(), {-50, 25}, {20, 20}, Color::green());
    auto frame = s.Render();
    EXPECT_EQ(At(frame, 50, 25), kGreen);
    // Row 75 is where the image would appear if the y axis of the overlay were turned over.
    EXPECT_EQ(At(frame, 50, 75), kRed) << "not mirrored vertically";
    EXPECT_EQ(At(frame, 65, 25), kRed);
}

TEST(Render, FilledImageShowsItsFillAmount) {
    Scene2D s;
    Canvas& canvas = UIFactory::CreateCanvas();
    canvas.scaleMode = CanvasScaleMode::ConstantPixelSize;
    Image& bar = UIFactory::CreateImage("Bar", canvas.transform(), {0, 0}, {100, 20}, Color::green());
    bar.type = ImageType::Filled;
    // The bar covers pixels 50 to 150, so a quarter of it ends at 75: pixel 60 is filled and pixel
    // 90 is not.
    bar.SetFillAmount(0.25f);
    auto frame = s.Render();
    EXPECT_EQ(At(frame, 60, 50), kGreen) << "first quarter";
    EXPECT_EQ(At(frame, 90, 50), kBackground) << "past the fill";
    // Too large an amount is held to 1, which fills the bar up to its right end, next to pixel
    // 145.
    bar.SetFillAmount(7.0f);
    EXPECT_FLOAT_EQ(bar.fillAmount(), 1.0f);
    EXPECT_EQ(At(s.Render(), 145, 50), kGreen);
}

TEST(Render, RadialFillSweepsClockwiseFromItsOrigin) {
    Scene2D s;
    Canvas& canvas = UIFactory::CreateCanvas();
    canvas.scaleMode = CanvasScaleMode::ConstantPixelSize;
    Image& timer = UIFactory::CreateImage("Timer", canvas.transform(), {0, 0}, {80, 80}, Color::green());
    timer.type = ImageType::Filled;
    timer.fillMethod = FillMethod::Radial360;
    timer.fillOrigin = 2; // top
    // A quarter turn from the top. The image covers pixels 60 to 140 across and 10 to 90 down, and
    // the probes lie 20 pixels from its centre in three of the four quarters.
    timer.SetFillAmount(0.25f);
    auto frame = s.Render();
    EXPECT_EQ(At(frame, 120, 30), kGreen) << "upper right quarter";
    EXPECT_EQ(At(frame, 80, 30), kBackground) << "upper left";
    EXPECT_EQ(At(frame, 120, 70), kBackground) << "lower right";
    // The same quarter turn the other way fills the upper left, so the two upper probes change
    // places.
    timer.fillClockwise = false;
    frame = s.Render();
    EXPECT_EQ(At(frame, 80, 30), kGreen);
    EXPECT_EQ(At(frame, 120, 30), kBackground);
}

TEST(Render, ProceduralPicturesHaveTheirShapes) {
    auto rounded = Texture::RoundedRect(40, 20, 8, Color::red());
    EXPECT_EQ(rounded->GetPixel(0, 0).a, 0) << "a rounded corner is empty";
    EXPECT_EQ(rounded->GetPixel(20, 10), kRed);
    EXPECT_EQ(rounded->GetPixel(20, 0).a, 255) << "the straight edge is solid";
    auto circle = Texture::Circle(21, Color::white());
    EXPECT_EQ(circle->GetPixel(10, 10).a, 255);
    // 9 pixels from the centre both ways is 12.7, outside a radius of 10.5.
    EXPECT_EQ(circle->GetPixel(1, 1).a, 0);
    auto ring = Texture::Ring(21, 3, Color::white());
    EXPECT_EQ(ring->GetPixel(10, 10).a, 0) << "a ring is hollow";
    EXPECT_EQ(ring->GetPixel(10, 1).a, 255);
    auto star = Texture::Glyph("★", 32, Color::white());
    EXPECT_GT(star->width(), 10) << "the font has the glyph";
    int inked = 0;
    // Counts pixels that are more than half opaque, so faint edges alone cannot reach the number
    // wanted.
    for (const Pixel& p : star->pixels()) inked += p.a > 128;
    EXPECT_GT(inked, 50);
    SpriteRef sprite = Sprite::RoundedRect(64, 32, 10);
    EXPECT_EQ(sprite->border(), Rect(10, 10, 10, 10)) << "sliced images keep the corners";
    // 64 × 32 pixels at 100 pixels per unit.
    EXPECT_EQ(sprite->worldSize(), (Vector2{0.64f, 0.32f}));
}

TEST(Render, WorldCanvasIsDrawnAndClickedThroughTheCamera) {
    Scene2D s;
    Canvas& canvas = UIFactory::CreateCanvas("Health bar canvas");
    canvas.renderMode = CanvasRenderMode::WorldSpace;
    canvas.transform().SetPosition({5, 2, 0});
    canvas.transform().SetLocalScale({0.01f, 0.01f, 1}); // 100 canvas units per world unit
    canvas.rectTransform().SetSizeDelta({400, 100});
    Button& button = UIFactory::CreateButton("Bar", canvas.transform(), "", {0, 0}, {400, 100}, Color::red());
    button.GetComponent<Image>()->sprite = nullptr;
    int clicks = 0;
    // The listener holds a reference to the local counter, which therefore has to outlive the
    // clicks.
    button.onClick.AddListener([&] { ++clicks; });
    auto frame = s.Render();
    // 4 × 1 world units around (5, 2): pixels 130..170 across, rows 25..35.
    EXPECT_EQ(At(frame, 150, 30), kRed);
    EXPECT_EQ(At(frame, 150, 40), kBackground);
    // 70 from the bottom is row 30 from the top, the middle of the button as drawn.
    s.runtime.input().QueueClick({150, 70}); // screen points run from the bottom-left
    s.runtime.Step(1.0f / 60.0f);
    // A second step after the click: the count must still be 1, so one queued click is not
    // delivered twice.
    s.runtime.Step(1.0f / 60.0f);
    EXPECT_EQ(clicks, 1);
    s.camera->cullingMask = 0;
    EXPECT_EQ(At(s.Render(), 150, 30), kBackground) << "culled like any world object";
}

TEST(Render, ASoftwareCursorIsDrawnWithItsHotSpotOnThePointer) {
    Scene2D s;
    Cursor::SetCursor(Texture::Solid(10, 10, Color::green()), {5, 5}, CursorMode::ForceSoftware);
    // 60 from the bottom is row 40 from the top. With its hot spot in the middle, the 10 × 10
    // picture covers pixels 35 to 45 across, so 47 is outside.
    s.runtime.input().QueuePointerMove({40, 60});
    // The queued move is taken in by a step, so it has to come before the frame is drawn.
    s.runtime.Step(1.0f / 60.0f);
    auto frame = s.Render();
    EXPECT_EQ(At(frame, 40, 40), kGreen) << "centred on the pointer";
    EXPECT_EQ(At(frame, 47, 40), kBackground);
    Cursor::SetVisible(false);
    EXPECT_EQ(At(s.Render(), 40, 40), kBackground);
    // Made visible again first, so that the missing cursor below is due to its mode and not to
    // being hidden.
    Cursor::SetVisible(true);
    Cursor::SetCursor(Texture::Solid(10, 10, Color::green()), {5, 5}, CursorMode::Auto);
    EXPECT_EQ(At(s.Render(), 40, 40), kBackground) << "the system draws a hardware cursor";
}

TEST(Render, TextInkLandsInsideItsRectangleAndTagsAreNotDrawnAsLetters) {
    Scene2D s;
    Canvas& canvas = UIFactory::CreateCanvas();
    canvas.scaleMode = CanvasScaleMode::ConstantPixelSize;
    Text& text = UIFactory::CreateText("Label", canvas.transform(), "<color=#FF0000>II</color>", {-60, 0}, {60, 40}, 30,
                                       Color::white(), TextAnchor::MiddleLeft);
    auto frame = s.Render();
    int red = 0, other = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) {
            Pixel p = frame->GetPixel(x, y);
            if (p == kBackground) continue;
            // The rectangle is centred 60 pixels left of the screen's centre, at (40, 50). Its 60
            // × 40 size gives columns 10 to 69 and rows 30 to 69.
            bool inside = x >= 10 && x < 70 && y >= 30 && y < 70;
            EXPECT_TRUE(inside) << "ink at " << x << "," << y << " outside the text's rectangle";
            // Edge pixels blend red with the blue background and count as other. White letters,
            // from a tag that was ignored or drawn as text, would count there too.
            if (p.r > 200 && p.g < 60 && p.b < 60) ++red;
            else ++other;
        }
    EXPECT_GT(red, 20) << "the colour tag colours the letters";
    EXPECT_LT(other, red) << "only anti-aliased edges are of other colours";

    // No characters may show, though the string is unchanged.
    text.maxVisibleCharacters = 0;
    frame = s.Render();
    EXPECT_EQ(At(frame, 20, 50), kBackground);
}

TEST(Render, WorldTextLabelIsDrawnAtItsObject) {
    Scene2D s;
    GameObject& go = s.runtime.CreateObject("Label");
    go.transform().SetPosition({5, 0, 0});
    auto& label = go.AddComponent<TextMesh>();
    label.text = "X3";
    label.characterSize = 3.0f;
    label.color = Color::white();
    auto frame = s.Render();
    // The object at x = 5 is centred on pixel 150. Ink within 30 pixels of that column counts as
    // the label's, and whatever falls elsewhere as stray.
    int ink = 0, stray = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            if (frame->GetPixel(x, y) != kBackground) (x > 120 && x < 180 ? ink : stray)++;
    EXPECT_GT(ink, 50);
    EXPECT_EQ(stray, 0);
}

TEST(Render, CamerasDrawInDepthOrderIntoTheirViewports) {
    Scene2D s;
    // Larger than the main camera's view, so red shows wherever the inset does not cover it.
    s.Shape(ShapeKind::Box, {0, 0, 0}, {40, 40}, Color::red());
    GameObject& go = s.runtime.CreateObject("Inset");
    go.transform().SetPosition({0, 0, -10});
    Camera& inset = go.AddComponent<Camera>();
    inset.orthographic = true;
    // Higher than the main camera's depth, so the inset is drawn later and keeps its corner.
    inset.depth = 1;
    // On the 200 × 100 screen this is 50 × 50 pixels, the rows from 50 to the bottom.
    inset.rect = Rect(0, 0, 0.25f, 0.5f); // the bottom-left quarter of the width, half the height
    inset.backgroundColor = Color::green();
    // Draws no objects, so what shows in the inset is its background, cleared within its own
    // viewport and not over the whole frame.
    inset.cullingMask = 0;
    auto frame = s.Render();
    EXPECT_EQ(At(frame, 10, 90), kGreen) << "inside the inset viewport";
    EXPECT_EQ(At(frame, 10, 10), kRed) << "above it";
    EXPECT_EQ(At(frame, 100, 90), kRed) << "right of it";
}

TEST(Render, WithoutACameraTheFrameIsBlack) {
    // Scene2D is not used here because it would make a camera.
    Runtime runtime;
    Graphics::Of(runtime).SetScreenSize(20, 10);
    auto frame = OffscreenRenderer::Capture(runtime);
    ASSERT_TRUE(frame);
    // Opaque black, so the frame is still filled when no camera clears it.
    EXPECT_EQ(frame->GetPixel(5, 5), (Pixel{0, 0, 0, 255}));
}

} // namespace
