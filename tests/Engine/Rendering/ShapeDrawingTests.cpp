// Shape drawings: their tessellation, and a renderer drawing one with pieces on other objects.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "Engine/Core/Runtime.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/DrawList.h"
#include "Engine/Rendering/FrameBuilder.h"
#include "Engine/Rendering/ShapeDrawing.h"
#include "Engine/Rendering/ShapeRenderer.h"
#include "Engine/Rendering/Shapes.h"
#include "Engine/Rendering/SoftwareRasterizer.h"

namespace {

using namespace Engine;

// The area covered by a list's triangles (each counted whole, overlaps included).
float Area(const DrawList& list) {
    float area = 0;
    const auto& v = list.vertices();
    const auto& idx = list.indices();
    for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
        const ScreenVertex &a = v[static_cast<std::size_t>(idx[t])], &b = v[static_cast<std::size_t>(idx[t + 1])],
                           &c = v[static_cast<std::size_t>(idx[t + 2])];
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

TEST(ShapeDrawing, EachShapeCoversItsAreaAndTheBoundsHoldEveryPoint) {
    struct Case {
        const char* name;
        ShapeDrawing drawing;
        float area;
        Rect bounds;
    };
    const float pi = 3.14159265f;
    Case cases[] = {
        {"box", ShapeDrawing().Box({-1, 0}, {3, 2}, Color::white()), 8.0f, Rect(-1, 0, 4, 2)},
        {"ellipse", ShapeDrawing().Ellipse({0, 0}, {2, 1}, Color::white(), 256), pi * 2, Rect(-2, -1, 4, 2)},
        {"ring", ShapeDrawing().Ring({0, 0}, {2, 2}, 1, Color::white(), 256), pi * (4 - 1), Rect(-2, -2, 4, 4)},
        {"capsule", ShapeDrawing().Capsule({0, 0}, {2, 4}, Color::white(), 256), pi + 2 * 2, Rect(-1, -2, 2, 4)},
        {"line", ShapeDrawing().Line({0, 0}, {0, 5}, 0.5f, Color::white()), 2.5f, Rect(-0.25f, 0, 0.5f, 5)},
        {"half ring", ShapeDrawing().Arc({0, 0}, 2, 0, 180, 1, Color::white(), 256), pi * (2.5f * 2.5f - 1.5f * 1.5f) / 2,
         Rect(-2.5f, 0, 5, 2.5f)},
        {"too few points", ShapeDrawing().Polygon({{0, 0}, {1, 1}}, Color::white()), 0.0f, Rect()},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawList list(Projection::Overlay(100));
        c.drawing.Draw(list, PlaneFrame{});
        EXPECT_NEAR(Area(list), c.area, c.area * 0.01f + 1e-4f);
        const Rect b = c.drawing.bounds();
        EXPECT_NEAR(b.xMin(), c.bounds.xMin(), 0.01f);
        EXPECT_NEAR(b.yMin(), c.bounds.yMin(), 0.01f);
        EXPECT_NEAR(b.xMax(), c.bounds.xMax(), 0.01f);
        EXPECT_NEAR(b.yMax(), c.bounds.yMax(), 0.01f);
        EXPECT_EQ(c.drawing.empty(), c.area == 0.0f);
    }
}

TEST(ShapeDrawing, DrawsInItsFrameTintedAsOneBatch) {
    ShapeDrawing drawing;
    drawing.Box({0, 0}, {1, 1}, Color(1, 0.5f, 0, 1)).Ellipse({2, 0}, {0.5f, 0.5f}, Color::white(), 12);
    DrawList list(Projection::Overlay(100));
    const PlaneFrame frame{{10, 20, 0}, {2, 0, 0}, {0, 3, 0}}; // 2 pixels per unit across, 3 up
    drawing.Draw(list, frame, Color(1, 1, 1, 0.5f));
    ASSERT_EQ(list.items().size(), 1u) << "both shapes in one batch of plain colour";
    EXPECT_EQ(list.items()[0].texture, nullptr);
    // 3 pixels per unit at most: the ellipse's coarser tessellation is close enough.
    EXPECT_EQ(list.indices().size(), drawing.triangleCount(drawing.LevelAt(3)) * 3);
    EXPECT_LT(drawing.triangleCount(drawing.LevelAt(3)), drawing.triangleCount());
    // The box's first corner (0, 0) lies at the frame's origin, its far corner (1, 1) at
    // (12, 23) from the bottom-left: 77 from the top of a 100-pixel screen.
    const ScreenVertex& first = list.vertices()[0];
    EXPECT_FLOAT_EQ(first.x, 10);
    EXPECT_FLOAT_EQ(first.y, 80);
    EXPECT_FLOAT_EQ(list.vertices()[2].x, 12);
    EXPECT_FLOAT_EQ(list.vertices()[2].y, 77);
    EXPECT_EQ(first.color, Pixel::From(Color(1, 0.5f, 0, 0.5f))) << "colours multiplied by the tint";
}

// A list rasterised over a grey background, `size` pixels square.
std::vector<Pixel> Rasterised(DrawList list, int size) {
    Frame frame{size, size, {}};
    frame.passes.push_back(RenderPass{Color(0.5f, 0.5f, 0.5f, 1), Rect(0, 0, static_cast<float>(size), static_cast<float>(size)),
                                      std::move(list)});
    std::vector<Pixel> picture(static_cast<std::size_t>(size * size));
    SoftwareRasterizer(1).Draw(frame, {picture.data(), size, size, size});
    return picture;
}

TEST(ShapeDrawing, SmallPicturedDrawingIsOneQuadThatLooksLikeItsShapes) {
    // An opaque box under a translucent disc, so that the picture must keep both colours.
    ShapeDrawing shapes;
    shapes.Box({0, 0}, {10, 10}, Color::red()).Ellipse({5, 5}, {3, 3}, Color(0, 1, 0, 0.5f), 24);
    ShapeDrawing pictured = shapes;
    pictured.SetDrawnAsPicture(true);
    const PlaneFrame frame{{5, 5, 0}, {2, 0, 0}, {0, 2, 0}}; // 20 pixels across
    DrawList asTriangles(Projection::Overlay(40)), asPicture(Projection::Overlay(40));
    shapes.Draw(asTriangles, frame);
    pictured.Draw(asPicture, frame);
    ASSERT_EQ(asPicture.items().size(), 1u);
    EXPECT_NE(asPicture.items()[0].texture, nullptr);
    EXPECT_EQ(asPicture.indices().size(), 6u);
    EXPECT_GT(asTriangles.indices().size(), 6u * 3);

    const std::vector<Pixel> want = Rasterised(asTriangles, 40), got = Rasterised(asPicture, 40);
    int differing = 0;
    for (std::size_t i = 0; i < want.size(); ++i) {
        const Pixel a = want[i], b = got[i];
        if (std::abs(a.r - b.r) > 3 || std::abs(a.g - b.g) > 3 || std::abs(a.b - b.b) > 3) ++differing;
    }
    EXPECT_EQ(differing, 0) << "drawn at its picture's own scale, every pixel as the triangles make it";
    const Pixel centre = got[static_cast<std::size_t>(40 * (40 - 15) + 15)];
    EXPECT_NEAR(centre.r, 128, 2) << "the translucent disc over the red box";
    EXPECT_NEAR(centre.g, 128, 2);

    // Drawn again at the same scale it reuses its picture; turned, it is still one quad.
    DrawList again(Projection::Overlay(40));
    pictured.Draw(again, PlaneFrame{{20, 5, 0}, {0, 2, 0}, {-2, 0, 0}});
    EXPECT_EQ(again.indices().size(), 6u);
    EXPECT_EQ(pictured.pictureCount(), 1u);
    // Another pictured drawing continues the batch: the pictures share a page.
    ShapeDrawing other;
    other.SetDrawnAsPicture(true).Ellipse({0, 0}, {4, 4}, Color::blue(), 24);
    other.Draw(again, PlaneFrame{{10, 30, 0}, {2, 0, 0}, {0, 2, 0}});
    EXPECT_EQ(again.items().size(), 1u);
    EXPECT_EQ(again.indices().size(), 12u);
    // Large on the screen, it is drawn as its triangles.
    DrawList large(Projection::Overlay(400));
    pictured.Draw(large, PlaneFrame{{0, 0, 0}, {20, 0, 0}, {0, 20, 0}});
    EXPECT_EQ(large.items().at(0).texture, nullptr);
    EXPECT_EQ(pictured.pictureCount(), 1u);
}

TEST(ShapeRenderer, DrawsItsPiecesInTheirObjectsPlanesAfterItsOwnAndSkipsInactiveOnes) {
    Runtime runtime;
    GameObject& cam = runtime.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0, 0, -10});
    cam.AddComponent<Camera>().clearFlags = CameraClearFlags::Nothing;
    auto square = std::make_shared<ShapeDrawing>();
    square->Box({-0.5f, -0.5f}, {0.5f, 0.5f}, Color::red());
    auto bar = std::make_shared<ShapeDrawing>();
    bar->Box({0, 0}, {1, 0.2f}, Color::green());

    GameObject& body = runtime.CreateObject("Body");
    auto& shape = body.AddComponent<ShapeRenderer>();
    shape.shape = ShapeKind::Drawing;
    shape.drawing = square;
    GameObject& hand = runtime.CreateObject("Hand", &body.transform());
    hand.transform().SetLocalPosition({1, 0, 0});
    hand.transform().SetLocalScale({0.5f, 1, 1}); // a bar at half length
    GameObject& hidden = runtime.CreateObject("Hidden", &body.transform());
    shape.pieces = {{&hand.transform(), bar}, {&hidden.transform(), bar}};
    hidden.SetActive(false);
    // Another renderer nearer the camera, drawn after this one whatever its pieces.
    GameObject& other = runtime.CreateObject("Other");
    other.transform().SetPosition({0, 0, -1});
    auto& near = other.AddComponent<ShapeRenderer>();
    near.color = Color::blue();

    Frame frame = FrameBuilder::Build(runtime);
    const DrawList& list = frame.passes.at(0).list;
    ASSERT_EQ(list.vertices().size(), 4u + 4u + 4u) << "the square, one visible piece, the other box";
    auto colour = [&](std::size_t i) { return list.vertices()[i].color; };
    EXPECT_EQ(colour(0), Pixel::From(Color::red()));
    EXPECT_EQ(colour(4), Pixel::From(Color::green())) << "the piece right after its renderer's own shape";
    EXPECT_EQ(colour(8), Pixel::From(Color::blue()));
    // The piece starts at the hand and runs half a unit to the right, in the hand's plane.
    const CameraView view = cam.GetComponent<Camera>()->view();
    const Vector3 start = view.WorldToScreenPoint({1, 0, 0}), end = view.WorldToScreenPoint({1.5f, 0, 0});
    const float height = static_cast<float>(frame.height);
    EXPECT_NEAR(list.vertices()[4].x, start.x, 0.01f);
    EXPECT_NEAR(list.vertices()[4].y, height - start.y, 0.01f);
    EXPECT_NEAR(list.vertices()[6].x, end.x, 0.01f);
    hand.SetActive(false);
    hidden.SetActive(true);
    EXPECT_EQ(FrameBuilder::Build(runtime).passes.at(0).list.vertices().size(), 12u) << "the other piece, once shown";
}

} // namespace
