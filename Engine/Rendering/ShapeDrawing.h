// ShapeDrawing: a picture made of filled shapes in a plane — boxes, ellipses, rings, capsules,
// convex polygons, thick lines and arcs — tessellated once into plain-colour triangles, so that
// drawing it costs one pass over its points and adds one batch to a draw list.
//
// Beside the tessellation asked for, coarser ones are kept with about a half and a quarter of
// every round shape's segments. A drawing small on the screen is drawn from the coarsest whose
// chords stray from the true curves by at most kTolerance pixels: a figure a few pixels high
// costs a fraction of its triangles and shows the same pixels within that tolerance.
#pragma once

#include <array>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "Engine/Math/Color.h"
#include "Engine/Math/Rect.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Rendering/Texture.h"

namespace Engine {

class DrawList;
class PictureAtlas;
struct PlaneFrame;

class ShapeDrawing {
public:
    // Tessellations kept: the one asked for, then about 1/2 and 1/4 of the segments.
    static constexpr int kLevels = 3;
    // Screen pixels a coarser tessellation's edges may lie inside the true curve: under a third
    // of a pixel, so only pixels whose centres lie at a curve's very edge can change.
    static constexpr float kTolerance = 0.3f;

    // Each call adds one shape over those before it (later shapes cover earlier ones). Points are
    // in the drawing's units, x to the right and y up; `segments` is the number of edge segments
    // of a round shape's full turn, 3..256.
    ShapeDrawing& Box(Vector2 min, Vector2 max, Color color);
    ShapeDrawing& Ellipse(Vector2 center, Vector2 radii, Color color, int segments = 24);
    // The band between the ellipse of `radii` and the one `width` inside it.
    ShapeDrawing& Ring(Vector2 center, Vector2 radii, float width, Color color, int segments = 32);
    // A stadium filling the box centre ± size / 2, rounded along its shorter side.
    ShapeDrawing& Capsule(Vector2 center, Vector2 size, Color color, int segments = 16);
    // A convex polygon in order around its edge (either way round); fewer than 3 points add nothing.
    ShapeDrawing& Polygon(std::span<const Vector2> points, Color color);
    ShapeDrawing& Polygon(std::initializer_list<Vector2> points, Color color);
    // A band of `width` from a to b.
    ShapeDrawing& Line(Vector2 a, Vector2 b, float width, Color color);
    // A band of `width` centred on the circle of `radius`, from one angle to the other (degrees,
    // counter-clockwise from +x).
    ShapeDrawing& Arc(Vector2 center, float radius, float fromDegrees, float toDegrees, float width, Color color,
                      int segments = 12);

    // The smallest rectangle holding every point; zero size at the origin when empty.
    [[nodiscard]] Rect bounds() const;
    [[nodiscard]] bool empty() const { return _levels[0].indices.empty(); }
    // Of the tessellation `level` (0: the one asked for).
    [[nodiscard]] std::size_t pointCount(int level = 0) const { return _levels[Clamp(level)].points.size(); }
    [[nodiscard]] std::size_t triangleCount(int level = 0) const { return _levels[Clamp(level)].indices.size() / 3; }
    // The tessellation drawn at `pixelsPerUnit` screen pixels per drawing unit: the coarsest
    // within kTolerance.
    [[nodiscard]] int LevelAt(float pixelsPerUnit) const;

    // Adds the picture to `list` in `frame` (a drawing unit along each of its axes), each colour
    // multiplied by `tint`, in the tessellation its size on the screen asks for.
    void Draw(DrawList& list, const PlaneFrame& frame, Color tint = Color::white()) const;

    // Drawn as a picture when small: a drawing marked so that spans at most kPicturePixels on the
    // screen is drawn as one textured quad of its picture, rasterised once per scale step
    // (kPictureSteps a doubling) onto the thread's PictureAtlas and kept with it, so that the
    // pictures of a crowd continue one batch. A figure of a hundred triangles then costs
    // two; its pixels match the triangles' within about a pixel, as the picture is sampled at the
    // nearest texel, and a turned or mirrored frame turns the picture. Translucent shapes keep
    // their look: the picture holds what the shapes make over any background.
    static constexpr float kPicturePixels = 96.0f;
    static constexpr int kPictureSteps = 16;
    // Pictures kept per drawing; more scales than this (a zoom sweeping) draw triangles.
    static constexpr std::size_t kMaxPictures = 8;
    ShapeDrawing& SetDrawnAsPicture(bool pictured) {
        _pictured = pictured;
        return *this;
    }
    [[nodiscard]] bool drawnAsPicture() const { return _pictured; }
    // Pictures made so far (a few per drawing: one per scale it was drawn at).
    [[nodiscard]] std::size_t pictureCount() const;

private:
    struct Level {
        std::vector<Vector2> points;
        std::vector<Color> colors;
        std::vector<Pixel> pixels;   // the colours as the screen takes them, converted once
        std::vector<int> indices;
        float error = 0.0f;          // drawing units: how far its chords stray from the curves
        int Add(Vector2 point, Color color);
        void Fan(std::size_t first); // triangles over the points from `first` on, in order
    };
    // Coarser tessellations keep at least this many segments of a round shape's turn.
    static constexpr int kFewestSegments = 4;
    static int Clamp(int level) { return level < 0 ? 0 : (level >= kLevels ? kLevels - 1 : level); }
    // Adds a round shape to every level: shape(level, segments) tessellates it and returns its
    // chord error; the full level takes `segments` (3..256), each coarser one half the one
    // before, down to `fewest`.
    template <class Shape> void Tessellate(int segments, int fewest, Shape&& shape);
    void Grow(Vector2 point);        // the bounds
    void Changed();                  // a shape added: the pictures made are stale

    // A picture of the drawing: the `uv` region of `texture` covers `area` (drawing units),
    // rasterised at 2^(step / kPictureSteps) pixels per unit for the thread whose `atlas` holds
    // it (a texture of its own where every page was full).
    struct Picture {
        int step = 0;
        const PictureAtlas* atlas = nullptr;
        TextureRef texture;
        Rect uv;
        Rect area;
    };
    // The pictures made so far, shared by the threads that draw the drawing. A copy starts with
    // none (its shapes may still change).
    struct Pictures {
        Pictures() = default;
        Pictures(const Pictures&) {}
        Pictures& operator=(const Pictures&) {
            std::lock_guard lock(mutex);
            list.clear();
            return *this;
        }
        mutable std::mutex mutex;
        std::vector<Picture> list;
    };
    [[nodiscard]] Picture Rasterise(int step, PictureAtlas& atlas) const;
    // Adds the drawing as its picture's quad, or returns false where it is drawn as triangles
    // (too large, no scale, or every picture slot taken).
    bool DrawPicture(DrawList& list, const PlaneFrame& frame, float scale, Color tint) const;

    std::array<Level, kLevels> _levels;
    Vector2 _min, _max;              // the bounds, kept as points are added
    bool _hasPoints = false;
    bool _pictured = false;
    mutable Pictures _pictures;
};

using ShapeDrawingRef = std::shared_ptr<const ShapeDrawing>;

} // namespace Engine
