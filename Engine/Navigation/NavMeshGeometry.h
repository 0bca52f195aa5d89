// The input of a navigation-mesh build: ground and obstacle triangles and carved volumes, in
// world space.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "Engine/Math/Vector2.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Navigation/NavigationTypes.h"

namespace Engine {

class NavMeshGeometry {
public:
    // A vertical prism whose walkable surfaces are removed: a convex footprint on the x-z plane
    // (either winding) between two heights.
    struct CarveVolume {
        std::vector<Vector2> footprint; // (x, z) pairs
        float minY = 0.0f;
        float maxY = 0.0f;
    };

    // The eight corners of a box in world space; corner i has the +x half when bit 0 of i is
    // set, +y for bit 1, +z for bit 2. Any affine placement works (rotated, scaled, mirrored).
    using BoxCorners = std::array<Vector3, 8>;
    // Four corners of a rectangle in order around it, and the side that faces up.
    using PlaneCorners = std::array<Vector3, 4>;

    // A walkable box adds its 12 faces (the flat enough ones become walkable); an obstacle box
    // adds them as solid, unwalkable faces and carves its footprint between its lowest point
    // minus `carveBelow` and its highest point.
    void AddBox(const BoxCorners& corners, NavMeshArea area, float carveBelow = 0.0f);
    // A walkable plane adds two triangles facing `up`; an obstacle plane carves its footprint
    // from its lowest point minus `carveBelow` to its highest point plus `carveAbove`.
    void AddPlane(const PlaneCorners& corners, Vector3 up, NavMeshArea area, float carveBelow = 0.0f,
                  float carveAbove = 0.0f);
    // One triangle; for ground, the side Vector3::Cross(b - a, c - a) points to is its top.
    void AddTriangle(Vector3 a, Vector3 b, Vector3 c, NavMeshArea area);
    void AddCarve(CarveVolume volume);

    void Clear();
    bool empty() const { return _triangles.empty(); }
    std::size_t triangleCount() const { return _areas.size(); }

    // Flat arrays in the layout the voxeliser reads.
    const std::vector<float>& vertices() const { return _vertices; }    // (x, y, z) per vertex
    const std::vector<int>& triangles() const { return _triangles; }    // three vertex indices each
    const std::vector<NavMeshArea>& areas() const { return _areas; }    // one per triangle
    const std::vector<CarveVolume>& carves() const { return _carves; }

    // Bounds of all triangles; false when there are none.
    bool Bounds(Vector3& min, Vector3& max) const;

private:
    int AddVertex(Vector3 v);

    std::vector<float> _vertices;
    std::vector<int> _triangles;
    std::vector<NavMeshArea> _areas;
    std::vector<CarveVolume> _carves;
};

} // namespace Engine
