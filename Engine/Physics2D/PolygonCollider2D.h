// A 2D collider with a closed outline of any shape without self-crossings; concave outlines are split into convex pieces.
#pragma once

#include <vector>

#include "Engine/Physics2D/Collider2D.h"

namespace Engine {

class PolygonCollider2D : public Collider2D {
public:
    // The default outline is the unit square around the origin.
    PolygonCollider2D();
    explicit PolygonCollider2D(std::vector<Vector2> points);

    const std::vector<Vector2>& points() const { return _points; }
    // Local points in order (either winding), at least 3; an outline Box2D cannot take (a sliver,
    // a crossing) is logged when the shape is built and leaves the collider without a shape.
    void SetPoints(std::vector<Vector2> points);

protected:
    void DescribeShape(ShapeSink& sink) const override;

private:
    std::vector<Vector2> _points;
};

} // namespace Engine
