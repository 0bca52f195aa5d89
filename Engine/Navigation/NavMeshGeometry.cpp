// Turning boxes and planes into the prisms, triangles and carved volumes of a build.
#include "Engine/Navigation/NavMeshGeometry.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

// Sorts boxes and planes into what NavMeshBuilder reads: upright prisms, loose triangles and
// volumes to carve. AddBox and AddPlane flatten the corners through Extrude, which takes the
// outline from Hull, and turn to triangles for shapes that are not upright or level. Hull relies
// on Cross2 being positive for a left turn from o through a to b. Shapes gather until Clear, and
// Bounds leaves out the carved volumes.
float Cross2(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Convex hull of points on the x-z plane (monotone chain), counter-clockwise in (x, z).
std::vector<Vector2> Hull(std::vector<Vector2> points) {
    // The chain walks the points from left to right, so it needs them ordered by x, with ties
    // broken by z.
    std::sort(points.begin(), points.end(),
              [](Vector2 a, Vector2 b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    if (points.size() < 3) return points;
    std::vector<Vector2> hull(points.size() * 2);
    std::size_t k = 0;
    // The lower chain. Popping at zero as well drops duplicates and points on a straight line, so
    // the eight corners of an upright box, which coincide in pairs seen from above, leave four.
    for (std::size_t i = 0; i < points.size(); ++i) {
        while (k >= 2 && Cross2(hull[k - 2], hull[k - 1], points[i]) <= 0.0f) --k;
        hull[k++] = points[i];
    }
    // The upper chain, walked back from the second-last point. The bound `lower` keeps it from
    // popping points of the finished lower chain.
    for (std::size_t i = points.size() - 1, lower = k + 1; i > 0; --i) {
        while (k >= lower && Cross2(hull[k - 2], hull[k - 1], points[i - 1]) <= 0.0f) --k;
        hull[k++] = points[i - 1];
    }
    // The walk ends on the point it began with, so the repeat is cut off. Points all on one line
    // leave two, which callers reject as no footprint.
    hull.resize(k - 1);
    return hull;
}

template <std::size_t N> NavMeshGeometry::CarveVolume Extrude(const std::array<Vector3, N>& corners, float below,
                                                            float above) {
    NavMeshGeometry::CarveVolume volume;
    std::vector<Vector2> flat;
    volume.minY = corners[0].y;
    volume.maxY = corners[0].y;
    for (const Vector3& c : corners) {
        flat.push_back({c.x, c.z});
        volume.minY = std::min(volume.minY, c.y);
        volume.maxY = std::max(volume.maxY, c.y);
    }
    volume.footprint = Hull(std::move(flat));
    // Widens the height range only: corners from 0 to 2 with below = 0.5 and above = 0 give -0.5
    // to 2.
    volume.minY -= below;
    volume.maxY += above;
    return volume;
}

// True when one edge direction of the box is vertical and the other two level: a prism
// standing on its footprint, whichever face is up.
bool Upright(const NavMeshGeometry::BoxCorners& c) {
    constexpr float kTolerance = 1e-4f;
    // Corners 1, 2 and 4 are the neighbours of corner 0, one along each box axis. The tolerance
    // scales with edge length, so a 10-unit edge may stray by 0.001; an edge of zero length passes
    // as both vertical and level.
    const Vector3 edges[3] = {c[1] - c[0], c[2] - c[0], c[4] - c[0]};
    auto vertical = [&](Vector3 e) { return std::fabs(e.x) + std::fabs(e.z) <= kTolerance * e.magnitude(); };
    auto level = [&](Vector3 e) { return std::fabs(e.y) <= kTolerance * e.magnitude(); };
    for (int up = 0; up < 3; ++up)
        if (vertical(edges[up]) && level(edges[(up + 1) % 3]) && level(edges[(up + 2) % 3])) return true;
    return false;
}

} // namespace

int NavMeshGeometry::AddVertex(Vector3 v) {
    // Vertices are not shared between triangles; the index counts whole vertices, three floats
    // each.
    _vertices.insert(_vertices.end(), {v.x, v.y, v.z});
    return static_cast<int>(_vertices.size() / 3 - 1);
}

void NavMeshGeometry::AddTriangle(Vector3 a, Vector3 b, Vector3 c, NavMeshArea area) {
    // A braced list is evaluated from left to right, so the indices keep the order a, b, c and
    // with it the winding.
    _triangles.insert(_triangles.end(), {AddVertex(a), AddVertex(b), AddVertex(c)});
    _areas.push_back(area);
}

void NavMeshGeometry::AddBox(const BoxCorners& corners, NavMeshArea area, float carveBelow) {
    // An obstacle is carved and also added as a solid below; carveBelow lets the carved volume
    // reach under the box.
    if (area == NavMeshArea::Obstacle) AddCarve(Extrude(corners, carveBelow, 0.0f));
    if (Upright(corners)) {
        CarveVolume shape = Extrude(corners, 0.0f, 0.0f);
        if (shape.footprint.size() >= 3) _prisms.push_back({std::move(shape.footprint), shape.minY, shape.maxY, area});
        return;
    }
    // Faces as corner cycles; each is wound so that its normal points away from the centre,
    // whatever the placement did to the handedness.
    static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                         {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    Vector3 centre;
    for (const Vector3& c : corners) centre += c;
    centre = centre / 8.0f;
    for (const auto& face : kFaces) {
        Vector3 q[4] = {corners[face[0]], corners[face[1]], corners[face[2]], corners[face[3]]};
        Vector3 outward = (q[0] + q[1] + q[2] + q[3]) / 4.0f - centre;
        // Swapping the second and fourth corners reverses the winding but keeps the diagonal that
        // both triangles share.
        if (Vector3::Dot(Vector3::Cross(q[1] - q[0], q[2] - q[0]), outward) < 0.0f) std::swap(q[1], q[3]);
        AddTriangle(q[0], q[1], q[2], area);
        AddTriangle(q[0], q[2], q[3], area);
    }
}

void NavMeshGeometry::AddPlane(const PlaneCorners& corners, Vector3 up, NavMeshArea area, float carveBelow,
                               float carveAbove) {
    // An obstacle plane is only carved and adds no surface to the voxels.
    if (area == NavMeshArea::Obstacle) {
        AddCarve(Extrude(corners, carveBelow, carveAbove));
        return;
    }
    float low = corners[0].y, high = corners[0].y;
    for (const Vector3& c : corners) {
        low = std::min(low, c.y);
        high = std::max(high, c.y);
    }
    // Allows for rounding in proportion to the diagonal: with a diagonal of 9 units the corners
    // may differ by 0.001.
    const bool level = high - low <= 1e-4f * (1.0f + Vector3::Distance(corners[0], corners[2]));
    // A level plane facing down is left to the triangles, whose downward normal keeps it from
    // being walkable.
    if (level && up.y > 0.0f) {
        CarveVolume shape = Extrude(corners, 0.0f, 0.0f);
        if (shape.footprint.size() >= 3) _prisms.push_back({std::move(shape.footprint), shape.minY, shape.maxY, area});
        return;
    }
    Vector3 q[4] = {corners[0], corners[1], corners[2], corners[3]};
    if (Vector3::Dot(Vector3::Cross(q[1] - q[0], q[2] - q[0]), up) < 0.0f) std::swap(q[1], q[3]);
    AddTriangle(q[0], q[1], q[2], area);
    AddTriangle(q[0], q[2], q[3], area);
}

void NavMeshGeometry::AddCarve(CarveVolume volume) {
    if (volume.footprint.size() >= 3) _carves.push_back(std::move(volume));
}

void NavMeshGeometry::Clear() {
    _vertices.clear();
    _triangles.clear();
    _areas.clear();
    _carves.clear();
    _prisms.clear();
}

// With nothing added it returns false and leaves min and max untouched.
bool NavMeshGeometry::Bounds(Vector3& min, Vector3& max) const {
    bool any = false;
    auto take = [&](Vector3 p) {
        if (!any) min = max = p;
        any = true;
        min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
    };
    for (std::size_t i = 0; i < _vertices.size(); i += 3) take({_vertices[i], _vertices[i + 1], _vertices[i + 2]});
    for (const Prism& prism : _prisms)
        for (Vector2 p : prism.footprint) {
            take({p.x, prism.minY, p.y});
            take({p.x, prism.maxY, p.y});
        }
    return any;
}

} // namespace Engine
