// Outline checks, winding and the split into convex pieces.
#include "Engine/Physics2D/PolygonGeometry.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// Turns a closed outline into convex counter-clockwise pieces. Decompose drives the other
// functions in a fixed order: weld, area and crossing checks, reversal to counter-clockwise,
// removal of points on straight runs, then Fan or Triangulate, and a last filter on the pieces.
// The order matters because the corner tests read a positive Cross as a left turn, which means a
// convex corner only once the outline runs counter-clockwise. No state is kept between calls.
float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

// Point-in-triangle for ear clipping, boundary included.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    // Needs a, b, c counter-clockwise, which Triangulate ensures by skipping corners that do not
    // turn left. Counting the boundary means a point that only touches the candidate ear still
    // blocks it.
    return Cross(b - a, p - a) >= 0.0f && Cross(c - b, p - b) >= 0.0f && Cross(a - c, p - c) >= 0.0f;
}

} // namespace

float PolygonGeometry::SignedArea(std::span<const Vector2> outline) {
    float area = 0.0f;
    // Shoelace sum: the unit square (0,0), (1,0), (1,1), (0,1) gives 0 + 1 + 1 + 0 = 2, halved to
    // 1. An empty outline gives 0.
    for (std::size_t i = 0; i < outline.size(); ++i) area += Cross(outline[i], outline[(i + 1) % outline.size()]);
    return area * 0.5f;
}

PolygonGeometry::Outline PolygonGeometry::Weld(std::span<const Vector2> outline, float distance) {
    Outline points;
    // Each point is measured against the last one kept, not its neighbour in the input. With
    // distance 0.005, x = 0, 0.003, 0.006 keeps 0 and 0.006.
    for (Vector2 p : outline)
        if (points.empty() || Vector2::Distance(points.back(), p) > distance) points.push_back(p);
    while (points.size() > 1 && Vector2::Distance(points.back(), points.front()) <= distance) points.pop_back();
    return points;
}

bool PolygonGeometry::CrossesItself(std::span<const Vector2> outline) {
    const std::size_t n = outline.size();
    auto side = [](Vector2 a, Vector2 b, Vector2 p) { return Cross(b - a, p - a); };
    for (std::size_t i = 0; i < n; ++i) {
        Vector2 a = outline[i], b = outline[(i + 1) % n];
        for (std::size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue; // neighbours through the closing edge
            Vector2 c = outline[j], d = outline[(j + 1) % n];
            // The edges cross when each one's ends lie strictly on opposite sides of the other. A
            // product of 0 means an end lies on the other edge's line and is not counted.
            if (side(a, b, c) * side(a, b, d) < 0.0f && side(c, d, a) * side(c, d, b) < 0.0f) return true;
        }
    }
    return false;
}

bool PolygonGeometry::IsConvex(std::span<const Vector2> outline) {
    const std::size_t n = outline.size();
    if (n < 3) return false;
    for (std::size_t i = 0; i < n; ++i) {
        Vector2 a = outline[i], b = outline[(i + 1) % n], c = outline[(i + 2) % n];
        // A straight corner fails too, so Decompose removes such points first. Only local turns
        // are tested: a five-pointed star drawn in one stroke would pass, which is why crossings
        // are ruled out earlier.
        if (Cross(b - a, c - b) <= 0.0f) return false;
    }
    return true;
}

PolygonGeometry::Outline PolygonGeometry::WithoutCollinear(Outline points) {
    // After an erase i stays put, because the next point has moved into that index and has a new
    // predecessor.
    for (std::size_t i = 0; points.size() > 3 && i < points.size();) {
        Vector2 prev = points[(i + points.size() - 1) % points.size()], cur = points[i],
                next = points[(i + 1) % points.size()];
        Vector2 e1 = cur - prev, e2 = next - cur;
        // Relative to the edge lengths, so the test does not depend on the outline's size;
        // a point where the outline turns back is a spike, not a straight run, and stays.
        if (std::fabs(Cross(e1, e2)) <= 1e-6f * e1.magnitude() * e2.magnitude() && Vector2::Dot(e1, e2) > 0.0f)
            points.erase(points.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
    return points;
}

std::optional<std::vector<PolygonGeometry::Outline>> PolygonGeometry::Triangulate(Outline points) {
    std::vector<Outline> triangles;
    while (points.size() > 3) {
        bool clipped = false;
        const std::size_t n = points.size();
        for (std::size_t i = 0; i < n && !clipped; ++i) {
            Vector2 a = points[(i + n - 1) % n], b = points[i], c = points[(i + 1) % n];
            if (Cross(b - a, c - b) <= 0.0f) continue; // reflex corner: not an ear
            bool empty = true;
            for (std::size_t j = 0; j < n && empty; ++j) {
                if (j == i || j == (i + 1) % n || j == (i + n - 1) % n) continue;
                if (InTriangle(points[j], a, b, c)) empty = false;
            }
            if (!empty) continue;
            triangles.push_back({a, b, c});
            // Each clip removes one point and adds one triangle, so 5 points end as 3 triangles.
            // The search then starts again on the smaller outline.
            points.erase(points.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
        }
        if (!clipped) return std::nullopt;
    }
    if (SignedArea(points) <= 0.0f) return std::nullopt;
    triangles.push_back(std::move(points));
    return triangles;
}

std::vector<PolygonGeometry::Outline> PolygonGeometry::Fan(std::span<const Vector2> convex, std::size_t maxVertices) {
    std::vector<Outline> pieces;
    // Each piece after the first shares the previous piece's last edge with it.
    for (std::size_t first = 1; first + 1 < convex.size(); first += maxVertices - 2) {
        // With 10 points and maxVertices 8 the pieces are points 0 to 7, then 0, 7, 8, 9. The step
        // of maxVertices - 2 needs a limit of at least 3 to advance, hence the clamp in Decompose.
        Outline piece{convex[0]};
        for (std::size_t i = first; i < convex.size() && piece.size() < maxVertices; ++i) piece.push_back(convex[i]);
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

bool PolygonGeometry::IsUsablePiece(std::span<const Vector2> piece, const PolygonLimits& limits) {
    if (piece.size() < 3 || piece.size() > limits.maxVertices || SignedArea(piece) < limits.minArea) return false;
    // Compares every pair, since Weld only looked at successive points and a cut can bring two
    // distant ones together in a piece.
    for (std::size_t i = 0; i < piece.size(); ++i)
        for (std::size_t j = i + 1; j < piece.size(); ++j)
            if (Vector2::Distance(piece[i], piece[j]) <= limits.weldDistance) return false;
    return true;
}

PolygonGeometry::Decomposition PolygonGeometry::Decompose(std::span<const Vector2> outline, const PolygonLimits& limits) {
    Decomposition result;
    Outline points = Weld(outline, limits.weldDistance);
    result.distinctPoints = points.size();
    const float area = SignedArea(points);
    // The winding is still unknown here, so the size of the area is tested without its sign.
    if (points.size() < 3 || std::fabs(area) < limits.minArea) {
        result.failure = Failure::NoArea;
        return result;
    }
    if (CrossesItself(points)) {
        result.failure = Failure::CrossesItself;
        return result;
    }
    if (area < 0.0f) std::reverse(points.begin(), points.end());
    points = WithoutCollinear(std::move(points));
    std::vector<Outline> pieces;
    if (IsConvex(points)) {
        pieces = Fan(points, std::max<std::size_t>(limits.maxVertices, 3));
    } else if (auto triangles = Triangulate(std::move(points))) {
        pieces = std::move(*triangles);
    } else {
        result.failure = Failure::CrossesItself;
        return result;
    }
    // Rejected pieces are left out silently; a failure is reported only when none remain.
    for (Outline& piece : pieces)
        if (IsUsablePiece(piece, limits)) result.pieces.push_back(std::move(piece));
    if (result.pieces.empty()) result.failure = Failure::TooThin;
    return result;
}

} // namespace Engine
