// Shape drawings.
#include "Engine/Rendering/ShapeDrawing.h"

#include <algorithm>
#include <cmath>

#include "Engine/Math/Mathf.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Rendering/DrawList.h"
#include "Engine/Rendering/Shapes.h"

namespace Engine {
namespace {

int Segments(int segments) { return std::clamp(segments, 3, 256); }

Vector2 OnCircle(float radians) { return {std::cos(radians), std::sin(radians)}; }

} // namespace

int ShapeDrawing::Add(Vector2 point, Color color) {
    _points.push_back(point);
    _colors.push_back(color);
    return static_cast<int>(_points.size() - 1);
}

void ShapeDrawing::Fan(std::size_t first) {
    const int base = static_cast<int>(first);
    for (int i = base + 1; i + 1 < static_cast<int>(_points.size()); ++i) {
        _indices.push_back(base);
        _indices.push_back(i);
        _indices.push_back(i + 1);
    }
}

ShapeDrawing& ShapeDrawing::Box(Vector2 min, Vector2 max, Color color) {
    return Polygon({min, {min.x, max.y}, max, {max.x, min.y}}, color);
}

ShapeDrawing& ShapeDrawing::Ellipse(Vector2 center, Vector2 radii, Color color, int segments) {
    segments = Segments(segments);
    const std::size_t first = _points.size();
    for (int i = 0; i < segments; ++i) {
        Vector2 u = OnCircle(2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments));
        Add({center.x + u.x * radii.x, center.y + u.y * radii.y}, color);
    }
    Fan(first);
    return *this;
}

ShapeDrawing& ShapeDrawing::Ring(Vector2 center, Vector2 radii, float width, Color color, int segments) {
    segments = Segments(segments);
    const Vector2 inner{std::max(radii.x - width, 0.0f), std::max(radii.y - width, 0.0f)};
    const int base = static_cast<int>(_points.size());
    for (int i = 0; i < segments; ++i) {
        Vector2 u = OnCircle(2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments));
        Add({center.x + u.x * radii.x, center.y + u.y * radii.y}, color);
        Add({center.x + u.x * inner.x, center.y + u.y * inner.y}, color);
    }
    for (int i = 0; i < segments; ++i) {
        const int outer = base + 2 * i, next = base + 2 * ((i + 1) % segments);
        _indices.insert(_indices.end(), {outer, next, outer + 1, outer + 1, next, next + 1});
    }
    return *this;
}

ShapeDrawing& ShapeDrawing::Capsule(Vector2 center, Vector2 size, Color color, int segments) {
    const bool vertical = size.y >= size.x;
    const float r = (vertical ? size.x : size.y) / 2.0f;
    const float half = std::max((vertical ? size.y : size.x) / 2.0f - r, 0.0f);
    const int perCap = std::max(2, Segments(segments) / 2);
    const std::size_t first = _points.size();
    // Two half circles joined, the outline running round both caps.
    for (int cap = 0; cap < 2; ++cap) {
        const float start = (vertical ? 0.0f : -0.5f * Mathf::PI) + (cap == 0 ? 0.0f : Mathf::PI);
        const Vector2 c = vertical ? Vector2{center.x, center.y + (cap == 0 ? half : -half)}
                                   : Vector2{center.x + (cap == 0 ? half : -half), center.y};
        for (int i = 0; i <= perCap; ++i) {
            Vector2 u = OnCircle(start + Mathf::PI * static_cast<float>(i) / static_cast<float>(perCap));
            Add({c.x + u.x * r, c.y + u.y * r}, color);
        }
    }
    Fan(first);
    return *this;
}

ShapeDrawing& ShapeDrawing::Polygon(std::span<const Vector2> points, Color color) {
    if (points.size() < 3) return *this;
    const std::size_t first = _points.size();
    for (Vector2 p : points) Add(p, color);
    Fan(first);
    return *this;
}

ShapeDrawing& ShapeDrawing::Polygon(std::initializer_list<Vector2> points, Color color) {
    return Polygon(std::span<const Vector2>(points.begin(), points.size()), color);
}

ShapeDrawing& ShapeDrawing::Line(Vector2 a, Vector2 b, float width, Color color) {
    Vector2 d = b - a;
    const float length = d.magnitude();
    if (!(length > 0.0f)) return *this;
    const Vector2 side = Vector2{-d.y, d.x} * (width * 0.5f / length);
    return Polygon({a - side, b - side, b + side, a + side}, color);
}

ShapeDrawing& ShapeDrawing::Arc(Vector2 center, float radius, float fromDegrees, float toDegrees, float width, Color color,
                                int segments) {
    segments = Segments(segments);
    const float outer = radius + width * 0.5f, inner = std::max(radius - width * 0.5f, 0.0f);
    const int base = static_cast<int>(_points.size());
    for (int i = 0; i <= segments; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(segments);
        Vector2 u = OnCircle((fromDegrees + (toDegrees - fromDegrees) * t) * Mathf::Deg2Rad);
        Add(center + u * outer, color);
        Add(center + u * inner, color);
    }
    for (int i = 0; i < segments; ++i) {
        const int at = base + 2 * i;
        _indices.insert(_indices.end(), {at, at + 2, at + 1, at + 1, at + 2, at + 3});
    }
    return *this;
}

Rect ShapeDrawing::bounds() const {
    if (_points.empty()) return {};
    Vector2 lo = _points.front(), hi = _points.front();
    for (Vector2 p : _points) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
}

void ShapeDrawing::Draw(DrawList& list, const PlaneFrame& frame, Color tint) const {
    if (_indices.empty()) return;
    thread_local std::vector<Vertex> vertices; // reused: drawings are drawn every frame
    vertices.resize(_points.size());
    const bool tinted = tint != Color::white();
    for (std::size_t i = 0; i < _points.size(); ++i) {
        Color c = _colors[i];
        if (tinted) c = {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
        vertices[i] = {frame.At(_points[i]), c, {}};
    }
    list.AddTriangles(nullptr, vertices, _indices);
}

} // namespace Engine
