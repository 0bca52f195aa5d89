// Circle collider: radius checks and outline.
#include "Engine/Physics2D/CircleCollider2D.h"

#include <cmath>
#include <string>

#include "Engine/Debug/Log.h"

namespace Engine {

// Keeps a positive, finite radius and describes it as a circle at the offset; the constructor uses
// the checked setter.
CircleCollider2D::CircleCollider2D(float radius) { SetRadius(radius); }

void CircleCollider2D::SetRadius(float radius) {
    // NaN compares false with everything, so `radius <= 0` alone would let it through.
    if (!std::isfinite(radius) || radius <= 0.0f) {
        Debug::LogError("CircleCollider2D: radius must be a positive number (got " + std::to_string(radius) +
                        "); keeping " + std::to_string(_radius));
        return;
    }
    _radius = radius;
    MarkShapeChanged();
}

void CircleCollider2D::DescribeShape(ShapeSink& sink) const { sink.Circle(offset(), _radius); }

} // namespace Engine
