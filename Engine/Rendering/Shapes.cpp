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
namespace {

// cos and sin of `segments` even steps around the circle, made once per segment count.
const std::vector<Vector2>& UnitCircle(int segments) {
    // One set per thread needs no lock. Its 257 slots let a segment count up to 256 be the index,
    // and the outer vector never grows, so returned references stay valid.
    thread_local std::vector<std::vector<Vector2>> tables(257);
    std::vector<Vector2>& table = tables[static_cast<std::size_t>(segments)];
    if (table.empty()) {
        for (int i = 0; i < segments; ++i) {
            // Entries run from +x towards +y without repeating the first: with 8 segments, entry 2
            // is (0, 1) and entry 7 is the last.
            float a = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
            table.push_back({std::cos(a), std::sin(a)});
        }
    }
    return table;
}

} // namespace

PlaneFrame PlaneFrame::Of(const Transform& transform, const DrawContext& context, bool billboard) {
    PlaneFrame f;
    f.origin = transform.position();
    if (billboard) {
        // A billboard takes only position and scale from the object; its rotation has no effect.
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
    // The clamp also keeps the count within UnitCircle's table.
    segments = std::clamp(segments, 8, 256);
    thread_local std::vector<Vector3> points; // reused: shapes are made every frame
    points.clear();
    for (Vector2 u : UnitCircle(segments)) points.push_back(f.At(center.x + u.x * radii.x, center.y + u.y * radii.y));
    list.AddPolygon(points, color);
}

void Shapes::Capsule(DrawList& list, const PlaneFrame& f, Vector2 center, Vector2 size, int segments, Color color) {
    segments = std::clamp(segments, 8, 256);
    const bool vertical = size.y >= size.x;
    const float r = (vertical ? size.x : size.y) / 2.0f;
    // For size 2 × 6, r is 1 and half is 2: the caps centre at y ±2 and reach ±3. A square size
    // gives half 0, a circle.
    const float half = std::max((vertical ? size.y : size.x) / 2.0f - r, 0.0f);
    // Two half circles joined: the outline runs around both caps.
    thread_local std::vector<Vector3> points;
    points.clear();
    // For 30 segments, 30 / 4 * 2 gives 14 per cap from a circle of 28, so the horizontal caps
    // start at entries 21 and 7, exactly -90 and 90 degrees.
    const int perCap = std::max(4, segments / 4 * 2); // even, so the caps start on table entries
    const std::vector<Vector2>& circle = UnitCircle(perCap * 2);
    for (int cap = 0; cap < 2; ++cap) {
        // Each cap is half the circle, starting at angle 0 / pi (vertical) or -pi/2 / pi/2.
        int start = vertical ? (cap == 0 ? 0 : perCap) : (cap == 0 ? perCap * 3 / 2 : perCap / 2);
        Vector2 c = vertical ? Vector2{center.x, center.y + (cap == 0 ? half : -half)}
                             : Vector2{center.x + (cap == 0 ? half : -half), center.y};
        // Both ends of the half turn are included, giving perCap + 1 points; the straight sides
        // are the edges between one cap's last point and the other's first.
        for (int i = 0; i <= perCap; ++i) {
            // The right-hand cap runs past the table's end, so the index wraps back to angle 0.
            Vector2 u = circle[static_cast<std::size_t>((start + i) % (perCap * 2))];
            points.push_back(f.At(c.x + u.x * r, c.y + u.y * r));
        }
    }
    list.AddPolygon(points, color);
}

void Shapes::Line(DrawList& list, Vector3 a, Vector3 b, Vector3 normal, float width, Color color) {
    // Perpendicular to both the line and the normal, so the band widens within the plane, half the
    // width to each side.
    Vector3 side = Vector3::Cross(b - a, normal).normalized() * (width / 2.0f);
    // A zero side, as from zero width, would give a quad without area.
    if (side == Vector3::zero()) return;
    list.AddQuad(a - side, b - side, b + side, a + side, color);
}

} // namespace Engine
