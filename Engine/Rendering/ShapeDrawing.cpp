// Shape drawings.
#include "Engine/Rendering/ShapeDrawing.h"

#include <algorithm>
#include <cmath>

#include "Engine/Math/Mathf.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Rendering/DrawList.h"
#include "Engine/Rendering/FrameBuilder.h"
#include "Engine/Rendering/PictureAtlas.h"
#include "Engine/Rendering/Shapes.h"
#include "Engine/Rendering/SoftwareRasterizer.h"

namespace Engine {
namespace {

// Builds drawings out of filled shapes and draws them as triangles or as a small cached picture.
// Each shape is added to all levels of detail at once and grows the common bounds, after Changed
// has dropped the pictures of the earlier shapes. Draw finds the largest pixel scale over the
// bounds, tries DrawPicture if the drawing is pictured, and otherwise sends the level that LevelAt
// picks. DrawPicture looks up a picture by scale step and by the calling thread's atlas, and has
// Rasterise make a missing one; a mutex guards that list.
int Segments(int segments) { return std::clamp(segments, 3, 256); }

Vector2 OnCircle(float radians) { return {std::cos(radians), std::sin(radians)}; }

// How far inside a circle of `radius` the chord of an `angle` (radians) lies at its middle.
float ChordError(float radius, float angle) { return radius * (1.0f - std::cos(angle * 0.5f)); }

} // namespace

// The first point sets both corners, so that the box starts there and not at the fields' initial
// values.
void ShapeDrawing::Grow(Vector2 point) {
    if (!_hasPoints) _min = _max = point;
    _hasPoints = true;
    _min = {std::min(_min.x, point.x), std::min(_min.y, point.y)};
    _max = {std::max(_max.x, point.x), std::max(_max.y, point.y)};
}

// Keeps points, colors and pixels the same length: the triangles index all three alike. The colour
// is stored converted as well, so that an untinted Draw converts nothing.
int ShapeDrawing::Level::Add(Vector2 point, Color color) {
    points.push_back(point);
    colors.push_back(color);
    pixels.push_back(Pixel::From(color));
    return static_cast<int>(points.size() - 1);
}

// Joins the points from first to the end of the level into triangles round the first one: points 4
// to 7 give (4, 5, 6) and (4, 6, 7). It must run before another shape adds points. The outline has
// to be in order and wholly visible from its first point, as a convex one is.
void ShapeDrawing::Level::Fan(std::size_t first) {
    const int base = static_cast<int>(first);
    for (int i = base + 1; i + 1 < static_cast<int>(points.size()); ++i) {
        indices.push_back(base);
        indices.push_back(i);
        indices.push_back(i + 1);
    }
}

ShapeDrawing& ShapeDrawing::Box(Vector2 min, Vector2 max, Color color) {
    return Polygon({min, {min.x, max.y}, max, {max.x, min.y}}, color);
}

// Adds the shape to each level with half the segments of the level before, but not below fewest:
// 10 segments with fewest 2 give 10, 5, 2, 2 and so on. A shape asked for with fewer than fewest
// keeps its own number on every level. The callback appends its points and triangles and returns
// its error in drawing units.
template <class Shape> void ShapeDrawing::Tessellate(int segments, int fewest, Shape&& shape) {
    const int full = Segments(segments);
    for (int k = 0; k < kLevels; ++k) {
        const int n = std::max(std::min(full, fewest), full >> k);
        Level& level = _levels[static_cast<std::size_t>(k)];
        const std::size_t first = level.points.size();
        // One level is chosen for the whole drawing, so it carries the error of its worst shape.
        level.error = std::max(level.error, shape(level, n));
        for (std::size_t i = first; i < level.points.size(); ++i) Grow(level.points[i]);
    }
}

ShapeDrawing& ShapeDrawing::Ellipse(Vector2 center, Vector2 radii, Color color, int segments) {
    Changed();
    Tessellate(segments, kFewestSegments, [&](Level& level, int n) {
        const std::size_t first = level.points.size();
        for (int i = 0; i < n; ++i) {
            Vector2 u = OnCircle(2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(n));
            level.Add({center.x + u.x * radii.x, center.y + u.y * radii.y}, color);
        }
        level.Fan(first);
        // The larger radius strays the most: a radius of 10 in 8 segments is off by 10 * (1 - cos
        // 22.5°), about 0.76 units.
        return ChordError(std::max(std::fabs(radii.x), std::fabs(radii.y)), 2.0f * Mathf::PI / static_cast<float>(n));
    });
    return *this;
}

ShapeDrawing& ShapeDrawing::Ring(Vector2 center, Vector2 radii, float width, Color color, int segments) {
    Changed();
    // The width is taken inward from radii. Where it exceeds a radius, the hole closes in that
    // direction instead of turning inside out.
    const Vector2 inner{std::max(radii.x - width, 0.0f), std::max(radii.y - width, 0.0f)};
    Tessellate(segments, kFewestSegments, [&](Level& level, int n) {
        const int base = static_cast<int>(level.points.size());
        for (int i = 0; i < n; ++i) {
            Vector2 u = OnCircle(2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(n));
            level.Add({center.x + u.x * radii.x, center.y + u.y * radii.y}, color);
            level.Add({center.x + u.x * inner.x, center.y + u.y * inner.y}, color);
        }
        for (int i = 0; i < n; ++i) {
            // Outer points sit at even offsets and inner ones at odd. The remainder joins the last
            // pair to the first, closing the ring.
            const int outer = base + 2 * i, next = base + 2 * ((i + 1) % n);
            level.indices.insert(level.indices.end(), {outer, next, outer + 1, outer + 1, next, next + 1});
        }
        return ChordError(std::max(std::fabs(radii.x), std::fabs(radii.y)), 2.0f * Mathf::PI / static_cast<float>(n));
    });
    return *this;
}

ShapeDrawing& ShapeDrawing::Capsule(Vector2 center, Vector2 size, Color color, int segments) {
    Changed();
    const bool vertical = size.y >= size.x;
    // size is the full extent, caps included: (2, 6) gives r = 1 and cap centres 2 above and below
    // the middle. Equal sides give half = 0, a circle.
    const float r = (vertical ? size.x : size.y) / 2.0f;
    const float half = std::max((vertical ? size.y : size.x) / 2.0f - r, 0.0f);
    Tessellate(segments, kFewestSegments, [&](Level& level, int n) {
        const int perCap = std::max(2, n / 2);
        const std::size_t first = level.points.size();
        // Two half circles joined, the outline running round both caps.
        for (int cap = 0; cap < 2; ++cap) {
            // Each cap turns through half a circle, and the second starts where the first ended:
            // at 0 and PI when vertical, at -PI/2 and PI/2 when horizontal. The outline thus keeps
            // one direction, which Fan needs.
            const float start = (vertical ? 0.0f : -0.5f * Mathf::PI) + (cap == 0 ? 0.0f : Mathf::PI);
            const Vector2 c = vertical ? Vector2{center.x, center.y + (cap == 0 ? half : -half)}
                                       : Vector2{center.x + (cap == 0 ? half : -half), center.y};
            // Both ends of the half circle are included; the straight sides are the edges from one
            // cap's last point to the other's first.
            for (int i = 0; i <= perCap; ++i) {
                Vector2 u = OnCircle(start + Mathf::PI * static_cast<float>(i) / static_cast<float>(perCap));
                level.Add({c.x + u.x * r, c.y + u.y * r}, color);
            }
        }
        level.Fan(first);
        return ChordError(std::fabs(r), Mathf::PI / static_cast<float>(perCap));
    });
    return *this;
}

// Fewer than three points add nothing and leave the cached pictures alone. The corners are exact,
// so all levels get the same points and no error is added. The outline must suit Fan, which does
// not handle arbitrary concave shapes.
ShapeDrawing& ShapeDrawing::Polygon(std::span<const Vector2> points, Color color) {
    if (points.size() < 3) return *this;
    Changed();
    for (Level& level : _levels) {
        const std::size_t first = level.points.size();
        for (Vector2 p : points) {
            level.Add(p, color);
            Grow(p);
        }
        level.Fan(first);
    }
    return *this;
}

ShapeDrawing& ShapeDrawing::Polygon(std::initializer_list<Vector2> points, Color color) {
    return Polygon(std::span<const Vector2>(points.begin(), points.size()), color);
}

ShapeDrawing& ShapeDrawing::Line(Vector2 a, Vector2 b, float width, Color color) {
    Vector2 d = b - a;
    const float length = d.magnitude();
    // Written as a negation so that a NaN length is turned away along with zero, before the
    // division below.
    if (!(length > 0.0f)) return *this;
    // The direction turned by 90 degrees and cut to half the width: from (0, 0) to (4, 0) with
    // width 2 it is (0, 1), so the corners lie at y = -1 and y = 1.
    const Vector2 side = Vector2{-d.y, d.x} * (width * 0.5f / length);
    return Polygon({a - side, b - side, b + side, a + side}, color);
}

ShapeDrawing& ShapeDrawing::Arc(Vector2 center, float radius, float fromDegrees, float toDegrees, float width, Color color,
                                int segments) {
    Changed();
    // Here the width is centred on the radius, unlike in Ring: radius 10 with width 4 runs from 8
    // to 12.
    const float outer = radius + width * 0.5f, inner = std::max(radius - width * 0.5f, 0.0f);
    Tessellate(segments, 2, [&](Level& level, int n) {
        const int base = static_cast<int>(level.points.size());
        // An open strip needs one pair of points more than it has segments, so i reaches n.
        for (int i = 0; i <= n; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(n);
            Vector2 u = OnCircle((fromDegrees + (toDegrees - fromDegrees) * t) * Mathf::Deg2Rad);
            level.Add(center + u * outer, color);
            level.Add(center + u * inner, color);
        }
        for (int i = 0; i < n; ++i) {
            const int at = base + 2 * i;
            level.indices.insert(level.indices.end(), {at, at + 2, at + 1, at + 1, at + 2, at + 3});
        }
        return ChordError(std::fabs(outer), std::fabs(toDegrees - fromDegrees) * Mathf::Deg2Rad / static_cast<float>(n));
    });
    return *this;
}

Rect ShapeDrawing::bounds() const {
    if (!_hasPoints) return {};
    return Rect(_min.x, _min.y, _max.x - _min.x, _max.y - _min.y);
}

// Searches from the coarsest level for one whose error stays within kTolerance pixels: an error of
// 0.2 units at 3 pixels per unit counts as 0.6. Level 0 is the fallback and is not tested. An
// infinite scale passes no test, not even with an error of 0 (the product is NaN), so it also ends
// at level 0.
int ShapeDrawing::LevelAt(float pixelsPerUnit) const {
    for (int k = kLevels - 1; k > 0; --k)
        if (_levels[static_cast<std::size_t>(k)].error * pixelsPerUnit <= kTolerance) return k;
    return 0;
}

void ShapeDrawing::Draw(DrawList& list, const PlaneFrame& frame, Color tint) const {
    if (empty()) return;
    const Projection::Planar map = list.projection().Plane(frame);
    const Rect box = bounds();
    // The largest scale over the drawing: at a corner, where perspective enlarges the most.
    float scale = 0.0f;
    for (Vector2 corner : {Vector2{box.xMin(), box.yMin()}, Vector2{box.xMax(), box.yMin()}, Vector2{box.xMin(), box.yMax()},
                           Vector2{box.xMax(), box.yMax()}}) {
        if (!map.InDepthRange(corner.x, corner.y)) {
            scale = INFINITY; // across the camera's plane: the full tessellation
            break;
        }
        scale = std::max(scale, map.PixelsPerUnit(corner.x, corner.y));
    }
    // Comes before the level is chosen, since a picture replaces the triangles altogether. On
    // false nothing has been added to the list.
    if (_pictured && DrawPicture(list, frame, scale, tint)) return;
    const Level& level = _levels[static_cast<std::size_t>(LevelAt(scale))];
    if (tint == Color::white()) {
        list.AddPlanar(map, level.points, level.pixels, level.indices, box);
        return;
    }
    // Tinted (a renderer's colour, a fading figure): converted again, once per run of a colour.
    thread_local std::vector<Pixel> tinted; // reused: drawings are drawn every frame
    tinted.resize(level.colors.size());
    for (std::size_t i = 0; i < level.colors.size(); ++i) {
        if (i > 0 && level.colors[i] == level.colors[i - 1]) {
            tinted[i] = tinted[i - 1];
            continue;
        }
        const Color c = level.colors[i];
        tinted[i] = Pixel::From({c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a});
    }
    list.AddPlanar(map, level.points, tinted, level.indices, box);
}

std::size_t ShapeDrawing::pictureCount() const {
    std::lock_guard lock(_pictures.mutex);
    return _pictures.list.size();
}

// To be called by whatever alters the shapes, or Draw would go on showing pictures of the old
// ones. The mutex covers only the picture list; points and levels are written without it, so
// shapes must not be added while another thread draws.
void ShapeDrawing::Changed() {
    std::lock_guard lock(_pictures.mutex);
    _pictures.list.clear();
}

ShapeDrawing::Picture ShapeDrawing::Rasterise(int step, PictureAtlas& atlas) const {
    // The inverse of the step in DrawPicture: step 0 is 1 pixel per unit, and kPictureSteps steps
    // up is 2.
    const float s = std::exp2(static_cast<float>(step) / static_cast<float>(kPictureSteps));
    const Rect box = bounds();
    // A pixel of margin round the shapes, so that the quad's edge never cuts one.
    const int width = static_cast<int>(std::ceil(box.width * s)) + 2, height = static_cast<int>(std::ceil(box.height * s)) + 2;
    // The picture's extent in drawing units, margin included: a box from 0 to 10 at s = 2 is 22
    // pixels wide and covers -0.5 to 10.5.
    const Rect area(box.xMin() - 1.0f / s, box.yMin() - 1.0f / s, static_cast<float>(width) / s, static_cast<float>(height) / s);
    // Drawn over black and over white: over any background b the shapes make x + (1 - a) · b,
    // so the two give each pixel's coverage a and its colour x / a, blended as the shapes are.
    const Level& level = _levels[static_cast<std::size_t>(LevelAt(s))];
    // Puts the corner of area at pixel (0, 0) with s pixels to a unit.
    const PlaneFrame pixels{{-area.xMin() * s, -area.yMin() * s, 0}, {s, 0, 0}, {0, s, 0}};
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::vector<Pixel> overBlack(count), overWhite(count);
    SoftwareRasterizer rasterizer(1);
    for (std::vector<Pixel>* over : {&overBlack, &overWhite}) {
        Frame frame{width, height, {}};
        frame.passes.push_back(RenderPass{over == &overBlack ? Color::black() : Color::white(),
                                          Rect(0, 0, static_cast<float>(width), static_cast<float>(height)),
                                          DrawList(Projection::Overlay(static_cast<float>(height)))});
        DrawList& list = frame.passes.back().list;
        // Drawn in the shapes' own colours; the tint is applied to the quad later, so one picture
        // serves them all.
        list.AddPlanar(list.projection().Plane(pixels), level.points, level.pixels, level.indices, box);
        rasterizer.Draw(frame, {over->data(), width, height, width});
    }
    std::vector<Pixel>& target = overWhite; // each pixel read before it is written
    for (std::size_t i = 0; i < count; ++i) {
        const Pixel b = overBlack[i], w = overWhite[i];
        // 1 - a per channel is w - b; the channels agree but for rounding, so their mean is taken.
        const int spread = (w.r - b.r) + (w.g - b.g) + (w.b - b.b);
        const int alpha = std::clamp(255 - (spread + 1) / 3, 0, 255);
        // Nothing covers this pixel, so it has no colour to recover, and the division below would
        // be by zero.
        if (alpha == 0) {
            target[i] = Pixel{};
            continue;
        }
        // Undoes the multiplication by alpha, rounding to nearest: 128 at alpha 128 gives 255. The
        // limit is there because rounding can push the quotient past 255.
        auto straight = [alpha](uint8_t x) { return static_cast<uint8_t>(std::min(255, (x * 255 + alpha / 2) / alpha)); };
        target[i] = {straight(b.r), straight(b.g), straight(b.b), static_cast<uint8_t>(alpha)};
    }
    if (std::optional<PictureAtlas::Region> region = atlas.Add(width, height, target))
        return {step, &atlas, std::move(region->texture), region->uv, area};
    // Every page full: a texture of its own (a batch of its own too).
    auto texture = std::make_shared<Texture>("ShapeDrawing picture", width, height);
    std::copy(target.begin(), target.end(), texture->WritablePixels().begin());
    // The atlas is recorded here too, though the texture is not on its pages, because DrawPicture
    // looks pictures up by it.
    return {step, &atlas, std::move(texture), Rect(0, 0, 1, 1), area};
}

bool ShapeDrawing::DrawPicture(DrawList& list, const PlaneFrame& frame, float scale, Color tint) const {
    const Rect box = bounds();
    // Turns away a zero, NaN or infinite scale, which has no usable logarithm, and drawings too
    // large on the screen to be kept as pictures.
    if (!(scale > 0.0f) || !std::isfinite(scale) || std::max(box.width, box.height) * scale > kPicturePixels) return false;
    // Scales are rounded to steps on a logarithmic scale, so a drawing that zooms slowly reuses
    // one picture, stretched by at most half a step.
    const int step = static_cast<int>(std::lround(std::log2(scale) * static_cast<float>(kPictureSteps)));
    PictureAtlas& atlas = PictureAtlas::OfThisThread();
    const Picture* picture = nullptr;
    {
        // Held while Rasterise runs, so two threads cannot add to the list at once. Rasterise must
        // therefore call nothing that takes this mutex, such as Changed or pictureCount.
        std::lock_guard lock(_pictures.mutex);
        for (const Picture& p : _pictures.list)
            if (p.step == step && p.atlas == &atlas) picture = &p;
        if (!picture) {
            // Also keeps the list within the capacity reserved below, on which the picture pointer
            // relies once the lock is released.
            if (_pictures.list.size() >= kMaxPictures) return false;
            // Reserved in full, so that a picture found stays where it is while others are added.
            _pictures.list.reserve(kMaxPictures);
            _pictures.list.push_back(Rasterise(step, atlas));
            picture = &_pictures.list.back();
        }
    }
    // The quad covers area, not bounds, to match the margin in the picture, and its corners go
    // through frame so that it lies in the drawing's plane.
    const Rect& a = picture->area;
    list.AddQuad(frame.At(a.xMin(), a.yMin()), frame.At(a.xMin(), a.yMax()), frame.At(a.xMax(), a.yMax()), frame.At(a.xMax(), a.yMin()),
                 tint, picture->texture, picture->uv);
    return true;
}

} // namespace Engine
