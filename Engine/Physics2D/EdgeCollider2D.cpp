// Edge collider: point checks and chain.
#include "Engine/Physics2D/EdgeCollider2D.h"

#include <cmath>
#include <string>

#include "Engine/Debug/Log.h"

namespace Engine {

// Keeps a chain of at least two finite points and hands it to the world as open edges, shifted by
// the offset.
EdgeCollider2D::EdgeCollider2D() : _points{{-0.5f, 0.0f}, {0.5f, 0.0f}} {}

// Delegating first puts the default segment in place, so a rejected list still leaves a valid
// chain.
EdgeCollider2D::EdgeCollider2D(std::vector<Vector2> points) : EdgeCollider2D() { SetPoints(std::move(points)); }

void EdgeCollider2D::SetPoints(std::vector<Vector2> points) {
    bool finite = true;
    for (Vector2 p : points) finite = finite && std::isfinite(p.x) && std::isfinite(p.y);
    if (points.size() < 2 || !finite) {
        Debug::LogError("EdgeCollider2D: a chain needs at least 2 finite points (got " + std::to_string(points.size()) +
                        "); keeping the old chain");
        return;
    }
    _points = std::move(points);
    MarkShapeChanged();
}

void EdgeCollider2D::DescribeShape(ShapeSink& sink) const {
    // A copy, because `_points` must stay free of the offset; otherwise each rebuild would shift
    // the chain again.
    std::vector<Vector2> shifted = _points;
    for (Vector2& p : shifted) p += offset();
    sink.Edges(shifted);
}

} // namespace Engine
