// Box collider: size checks and outline.
#include "Engine/Physics2D/BoxCollider2D.h"

#include <array>
#include <cmath>
#include <string>

#include "Engine/Debug/Log.h"

namespace Engine {

// Keeps a positive, finite size and describes it as a four-corner outline; the constructor uses
// the checked setter, so a bad argument leaves the default size.
BoxCollider2D::BoxCollider2D(Vector2 size) { SetSize(size); }

void BoxCollider2D::SetSize(Vector2 size) {
    if (!std::isfinite(size.x) || !std::isfinite(size.y) || size.x <= 0.0f || size.y <= 0.0f) {
        Debug::LogError("BoxCollider2D: size must be positive (got " + std::to_string(size.x) + ", " +
                        std::to_string(size.y) + "); keeping the old size");
        return;
    }
    _size = size;
    MarkShapeChanged();
}

void BoxCollider2D::DescribeShape(ShapeSink& sink) const {
    Vector2 c = offset();
    Vector2 h = _size * 0.5f;
    // Counter-clockwise from the lower left: offset (1, 0) and size (2, 4) give (0, -2), (2, -2),
    // (2, 2), (0, 2).
    std::array<Vector2, 4> corners = {Vector2{c.x - h.x, c.y - h.y}, Vector2{c.x + h.x, c.y - h.y},
                                      Vector2{c.x + h.x, c.y + h.y}, Vector2{c.x - h.x, c.y + h.y}};
    sink.Polygon(corners);
}

} // namespace Engine
