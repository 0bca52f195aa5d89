// The input of a navigation-mesh build: world-space prisms, triangles and carved volumes.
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

    // A solid vertical prism (an upright box or a flat plane): a convex footprint between two
    // heights. Voxelised column by column, much faster than its faces; its top is flat.
    struct Prism {
        std::vector<Vector2> footprint; // (x, z) pairs, convex
        float minY = 0.0f;
        float maxY = 0.0f;
        NavMeshArea area = NavMeshArea::Walkable;
    };

    // The eight corners of a box in world space; corner i has the +x half when bit 0 of i is
    // set, +y for bit 1, +z for bit 2. Any affine placement works (rotated, scaled, mirrored).
    using BoxCorners = std::array<Vector3, 8>;
    // Four corners of a rectangle in order around it, and the side that faces up.
    using PlaneCorners = std::array<Vector3, 4>;

    // An upright box (one edge direction vertical, the other two level) is added as a prism;
    // any other box adds its 12 faces, the flat enough ones walkable. An obstacle box is solid and unwalkable, and
    // also carves its footprint between its lowest point minus `carveBelow` and its highest.
    void AddBox(const BoxCorners& corners, NavMeshArea area, float carveBelow = 0.0f);
    // A walkable plane facing straight up is a flat prism, else two triangles facing `up`
    // (walkable if flat enough). An obstacle plane carves its footprint from its lowest point
    // minus `carveBelow` to its highest point plus `carveAbove`.
    void AddPlane(const PlaneCorners& corners, Vector3 up, NavMeshArea area, float carveBelow = 0.0f,
                  float carveAbove = 0.0f);
    // One triangle; for ground, the side Vector3::Cross(b - a, c - a) points to is its top.
    void AddTriangle(Vector3 a, Vector3 b, Vector3 c, NavMeshArea area);
    void AddCarve(CarveVolume volume);

    void Clear();
    bool empty() const { return _triangles.empty() && _prisms.empty(); }
    std::size_t triangleCount() const { return _areas.size(); }

    // Flat arrays in the layout the voxeliser reads.
    const std::vector<float>& vertices() const { return _vertices; }    // (x, y, z) per vertex
    const std::vector<int>& triangles() const { return _triangles; }    // three vertex indices each
    const std::vector<NavMeshArea>& areas() const { return _areas; }    // one per triangle
    const std::vector<CarveVolume>& carves() const { return _carves; }
    const std::vector<Prism>& prisms() const { return _prisms; }

    // Bounds of all triangles and prisms; false when there are none.
    [[nodiscard]] bool Bounds(Vector3& min, Vector3& max) const;

private:
    int AddVertex(Vector3 v);

    std::vector<float> _vertices;
    std::vector<int> _triangles;
    std::vector<NavMeshArea> _areas;
    std::vector<CarveVolume> _carves;
    std::vector<Prism> _prisms;
};

} // namespace Engine
