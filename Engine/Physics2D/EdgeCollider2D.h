// A 2D collider made of connected line segments (floors, walls, slopes), solid from both sides.
#pragma once

#include <vector>

#include "Engine/Physics2D/Collider2D.h"

namespace Engine {

class EdgeCollider2D : public Collider2D {
public:
    // The default is one segment from (-0.5, 0) to (0.5, 0).
    EdgeCollider2D();
    explicit EdgeCollider2D(std::vector<Vector2> points);

    const std::vector<Vector2>& points() const { return _points; }
    // Local points of the chain, at least 2; segments shorter than Box2D's tolerance are skipped.
    void SetPoints(std::vector<Vector2> points);

protected:
    void DescribeShape(ShapeSink& sink) const override;

private:
    std::vector<Vector2> _points;
};

} // namespace Engine
