// Polygon collider: point checks and outline.
#include "Engine/Physics2D/PolygonCollider2D.h"

#include <cmath>
#include <string>

#include "Engine/Debug/Log.h"

namespace Engine {

// Starts as a unit square centred on the local origin. The constructor taking points runs this one
// first, so an outline refused by SetPoints still leaves a usable shape.
PolygonCollider2D::PolygonCollider2D() : _points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}} {}

PolygonCollider2D::PolygonCollider2D(std::vector<Vector2> points) : PolygonCollider2D() { SetPoints(std::move(points)); }

// All or nothing: a refused outline changes neither _points nor the shape's changed mark.
void PolygonCollider2D::SetPoints(std::vector<Vector2> points) {
    bool finite = true;
    for (Vector2 p : points) finite = finite && std::isfinite(p.x) && std::isfinite(p.y);
    if (points.size() < 3 || !finite) {
        Debug::LogError("PolygonCollider2D: an outline needs at least 3 finite points (got " +
                        std::to_string(points.size()) + "); keeping the old outline");
        return;
    }
    _points = std::move(points);
    MarkShapeChanged();
}

void PolygonCollider2D::DescribeShape(ShapeSink& sink) const {
    // Shifts a copy, so the offset is not added to _points again at each call.
    std::vector<Vector2> shifted = _points;
    for (Vector2& p : shifted) p += offset();
    sink.Polygon(shifted);
}

} // namespace Engine
