// Shape tessellation.
#include "Engine/Rendering/Shapes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Engine/Core/Transform.h"
#include "Engine/Math/Mathf.h"
#include "Engine/Rendering/DrawList.h"
#include "Engine/Rendering/IDrawable.h"

namespace Engine {

PlaneFrame PlaneFrame::Of(const Transform& transform, const DrawContext& context, bool billboard) {
    PlaneFrame f;
    f.origin = transform.position();
    if (billboard) {
        Vector3 s = transform.lossyScale();
        f.axisX = context.viewRight * s.x;
        f.axisY = context.viewUp * s.y;
    } else {
        f.axisX = transform.TransformVector(Vector3::right());
        f.axisY = transform.TransformVector(Vector3::up());
    }
    return f;
}

void Shapes::Box(DrawList& list, const PlaneFrame& f, Vector2 min, Vector2 max, Color color) {
    list.AddQuad(f.At(min.x, min.y), f.At(min.x, max.y), f.At(max.x, max.y), f.At(max.x, min.y), color);
}

void Shapes::Ellipse(DrawList& list, const PlaneFrame& f, Vector2 center, Vector2 radii, int segments, Color color) {
    segments = std::clamp(segments, 8, 256);
    std::vector<Vector3> points;
    points.reserve(static_cast<std::size_t>(segments));
    for (int i = 0; i < segments; ++i) {
        float a = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
        points.push_back(f.At(center.x + std::cos(a) * radii.x, center.y + std::sin(a) * radii.y));
    }
    list.AddPolygon(points, color);
}

void Shapes::Capsule(DrawList& list, const PlaneFrame& f, Vector2 center, Vector2 size, int segments, Color color) {
    segments = std::clamp(segments, 8, 256);
    const bool vertical = size.y >= size.x;
    const float r = (vertical ? size.x : size.y) / 2.0f;
    const float half = std::max((vertical ? size.y : size.x) / 2.0f - r, 0.0f);
    // Two half circles joined: the outline runs around both caps.
    std::vector<Vector3> points;
    const int perCap = segments / 2;
    for (int cap = 0; cap < 2; ++cap) {
        float start = vertical ? (cap == 0 ? 0.0f : Mathf::PI) : (cap == 0 ? -Mathf::PI / 2 : Mathf::PI / 2);
        Vector2 c = vertical ? Vector2{center.x, center.y + (cap == 0 ? half : -half)}
                             : Vector2{center.x + (cap == 0 ? half : -half), center.y};
        for (int i = 0; i <= perCap; ++i) {
            float a = start + Mathf::PI * static_cast<float>(i) / static_cast<float>(perCap);
            points.push_back(f.At(c.x + std::cos(a) * r, c.y + std::sin(a) * r));
        }
    }
    list.AddPolygon(points, color);
}

void Shapes::Line(DrawList& list, Vector3 a, Vector3 b, Vector3 normal, float width, Color color) {
    Vector3 side = Vector3::Cross(b - a, normal).normalized() * (width / 2.0f);
    if (side == Vector3::zero()) return;
    list.AddQuad(a - side, b - side, b + side, a + side, color);
}

} // namespace Engine
