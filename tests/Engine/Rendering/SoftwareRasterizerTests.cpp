// The software rasteriser on draw lists made by hand: which pixels a triangle covers, shared
// edges blended once, clipping and blending, the same for small triangles and large ones.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Engine/Rendering/FrameBuilder.h"
#include "Engine/Rendering/SoftwareRasterizer.h"

using namespace Engine;

namespace {

constexpr Pixel kClear{0, 0, 0, 255};

struct Picture {
    int width, height;
    std::vector<Pixel> pixels;

    Picture(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w * h), kClear) {}
    Pixel At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
    int Count(Pixel p) const {
        int n = 0;
        for (Pixel q : pixels) n += q == p;
        return n;
    }

    void Draw(DrawList list, int threads = 0) {
        Frame frame;
        frame.width = width;
        frame.height = height;
        frame.passes.push_back(RenderPass{std::nullopt, Rect(0, 0, static_cast<float>(width), static_cast<float>(height)), std::move(list)});
        Draw(frame, threads);
    }
    void Draw(const Frame& frame, int threads) {
        SoftwareRasterizer rasterizer(threads);
        rasterizer.Draw(frame, {pixels.data(), width, height, width});
    }
};

// A list over a screen `height` pixels high whose source units are pixels from the bottom-left.
DrawList Overlay(int height) { return DrawList(Projection::Overlay(static_cast<float>(height))); }

// An axis-aligned square from (x, yTop) screen pixels, `size` across, cut into a fan of `pieces`
// triangles around its centre.
void FanSquare(DrawList& list, int screenHeight, float x, float yTop, float size, int pieces, Color color) {
    std::vector<Vector3> points;
    for (int i = 0; i < pieces; ++i) {
        // Round the edge of the square, clockwise from the top-left corner.
        const float t = 4.0f * static_cast<float>(i) / static_cast<float>(pieces);
        const int side = static_cast<int>(t);
        const float f = t - static_cast<float>(side);
        float px = 0, py = 0;
        switch (side) {
        case 0: px = f, py = 0; break;
        case 1: px = 1, py = f; break;
        case 2: px = 1 - f, py = 1; break;
        default: px = 0, py = 1 - f; break;
        }
        points.push_back({x + px * size, static_cast<float>(screenHeight) - (yTop + py * size), 0});
    }
    const Vector3 centre{x + size / 2, static_cast<float>(screenHeight) - (yTop + size / 2), 0};
    for (std::size_t i = 0; i < points.size(); ++i) {
        std::vector<Vertex> v{{centre, color, {}}, {points[i], color, {}}, {points[(i + 1) % points.size()], color, {}}};
        list.AddTriangles(nullptr, v, std::vector<int>{0, 1, 2});
    }
}

TEST(SoftwareRasterizer, CoversThePixelsWhoseCentresLieInsideSmallOrLarge) {
    // The square [x, x + size) covers exactly size × size pixels whatever the triangles' sizes (a
    // centre on its left or top edge is inside, on its right or bottom edge outside):
    // small ones take the fast path, those over 64 pixels the general one.
    struct Case {
        float x, y, size;
        int pieces;
    };
    for (const Case& c : {Case{3, 4, 6, 8}, Case{10.4f, 7.6f, 20, 12}, Case{2, 1, 90, 8}, Case{5.5f, 1.5f, 100, 4}}) {
        SCOPED_TRACE(testing::Message() << "square at " << c.x << ", " << c.y << " of " << c.size);
        Picture picture(128, 128);
        DrawList list = Overlay(picture.height);
        FanSquare(list, picture.height, c.x, c.y, c.size, c.pieces, Color::red());
        picture.Draw(std::move(list));
        const Pixel red{255, 0, 0, 255};
        const int size = static_cast<int>(c.size);
        EXPECT_EQ(picture.Count(red), size * size);
        // Pixel k's centre is k + 1/2: the first covered column is the one whose centre passed x.
        const int x0 = static_cast<int>(std::ceil(c.x - 0.5f)), y0 = static_cast<int>(std::ceil(c.y - 0.5f));
        EXPECT_EQ(picture.At(x0, y0), red);
        EXPECT_EQ(picture.At(x0 + size - 1, y0 + size - 1), red);
        EXPECT_EQ(picture.At(x0 - 1, y0), kClear);
        EXPECT_EQ(picture.At(x0, y0 - 1), kClear);
    }
}

TEST(SoftwareRasterizer, BlendsATranslucentFanOncePerPixelOnBothPaths) {
    // Half-transparent white over black: 128 (rounded) everywhere inside, never twice blended
    // where two triangles of the fan share an edge or the centre.
    for (float size : {12.0f, 80.0f}) {
        SCOPED_TRACE(size);
        Picture picture(100, 100);
        DrawList list = Overlay(picture.height);
        FanSquare(list, picture.height, 5, 5, size, 16, Color(1, 1, 1, 0.5f));
        picture.Draw(std::move(list));
        const Pixel half{128, 128, 128, 255};
        const int n = static_cast<int>(size);
        EXPECT_EQ(picture.Count(half), n * n);
        EXPECT_EQ(picture.Count(kClear), 100 * 100 - n * n) << "no pixel blended twice";
    }
}

TEST(SoftwareRasterizer, KeepsToTheClipAndDrawsEitherWinding) {
    Picture picture(40, 40);
    DrawList list = Overlay(picture.height);
    list.SetClip(Rect(10, 10, 10, 10));
    // Counter-clockwise and clockwise halves of a square over the whole screen.
    const std::vector<Vertex> v{{{0, 0, 0}, Color::green(), {}}, {{40, 0, 0}, Color::green(), {}},
                                {{40, 40, 0}, Color::green(), {}}, {{0, 40, 0}, Color::green(), {}}};
    list.AddTriangles(nullptr, v, std::vector<int>{0, 1, 2, 0, 3, 2});
    picture.Draw(std::move(list));
    const Pixel green{0, 255, 0, 255};
    EXPECT_EQ(picture.Count(green), 100);
    EXPECT_EQ(picture.At(10, 10), green);
    EXPECT_EQ(picture.At(19, 19), green);
    EXPECT_EQ(picture.At(9, 10), kClear);
    EXPECT_EQ(picture.At(20, 19), kClear);
}

TEST(SoftwareRasterizer, DrawsTheSamePictureOnOneThreadOrSeveral) {
    // Overlapping translucent triangles of every size, many across the strips' edges, over a
    // cleared viewport, with a clip: the threads share the rows, never a pixel's order.
    Frame frame;
    frame.width = 150;
    frame.height = 200;
    DrawList list = Overlay(frame.height);
    uint32_t seed = 12345;
    auto next = [&seed](float range) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * range;
    };
    for (int i = 0; i < 400; ++i) {
        if (i == 200) list.SetClip(Rect(20, 30, 100, 120));
        const float x = next(170) - 10, y = next(220) - 10, size = i % 10 == 0 ? 80.0f : 12.0f;
        const Color color(next(1), next(1), next(1), i % 3 == 0 ? 1.0f : 0.6f);
        const std::vector<Vertex> v{{{x, y, 0}, color, {}}, {{x + next(size), y + next(size), 0}, color, {}},
                                    {{x - next(size), y + next(size), 0}, Color(next(1), 0, 1, 0.8f), {}}};
        list.AddTriangles(nullptr, v, std::vector<int>{0, 1, 2});
    }
    frame.passes.push_back(RenderPass{Color(0.2f, 0.3f, 0.4f, 1), Rect(10, 5, 120, 180), std::move(list)});
    Picture one(frame.width, frame.height), several(frame.width, frame.height);
    one.Draw(frame, 1);
    several.Draw(frame, 4);
    EXPECT_GT(static_cast<int>(one.pixels.size()) - one.Count(kClear), 10000) << "the frame draws something";
    EXPECT_TRUE(one.pixels == several.pixels);
}

TEST(SoftwareRasterizer, SkipsTrianglesOffTheScreenOrNotANumber) {
    Picture picture(20, 20);
    DrawList list = Overlay(picture.height);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<Vertex> v{{{-50, -50, 0}, Color::red(), {}}, {{-40, -50, 0}, Color::red(), {}},
                                {{-45, -40, 0}, Color::red(), {}}, {{nan, 5, 0}, Color::red(), {}},
                                {{15, 5, 0}, Color::red(), {}}, {{10, 15, 0}, Color::red(), {}}};
    list.AddTriangles(nullptr, v, std::vector<int>{0, 1, 2, 3, 4, 5});
    picture.Draw(std::move(list));
    EXPECT_EQ(picture.Count(kClear), 400);
}

} // namespace
