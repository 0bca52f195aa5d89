// ShapeDrawing: a picture made of filled shapes in a plane — boxes, ellipses, rings, capsules,
// convex polygons, thick lines and arcs — tessellated once into plain-colour triangles, so that
// drawing it costs one pass over its points and adds one batch to a draw list.
#pragma once

#include <initializer_list>
#include <memory>
#include <span>
#include <vector>

#include "Engine/Math/Color.h"
#include "Engine/Math/Rect.h"
#include "Engine/Math/Vector2.h"

namespace Engine {

class DrawList;
struct PlaneFrame;

class ShapeDrawing {
public:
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
    [[nodiscard]] bool empty() const { return _indices.empty(); }
    [[nodiscard]] std::size_t pointCount() const { return _points.size(); }
    [[nodiscard]] std::size_t triangleCount() const { return _indices.size() / 3; }

    // Adds the picture to `list` in `frame` (a drawing unit along each of its axes), each colour
    // multiplied by `tint`.
    void Draw(DrawList& list, const PlaneFrame& frame, Color tint = Color::white()) const;

private:
    int Add(Vector2 point, Color color);
    void Fan(std::size_t first); // triangles over the points from `first` on, in order

    std::vector<Vector2> _points;
    std::vector<Color> _colors;
    std::vector<int> _indices;
};

using ShapeDrawingRef = std::shared_ptr<const ShapeDrawing>;

} // namespace Engine
