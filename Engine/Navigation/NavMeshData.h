// A built navigation mesh (one Detour tile) and the figures of its build.
#pragma once

#include "Engine/Math/Vector3.h"

class dtNavMesh;

namespace Engine {

class NavMeshData {
public:
    struct Stats {
        int polygons = 0;
        int vertices = 0;
        int gridWidth = 0;  // voxel columns along x
        int gridDepth = 0;  // voxel columns along z
        double buildMilliseconds = 0.0;
    };

    // Takes ownership of `mesh` (freed with dtFreeNavMesh).
    NavMeshData(dtNavMesh* mesh, Vector3 boundsMin, Vector3 boundsMax, Stats stats);
    ~NavMeshData();
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;

    // Detour takes the mesh as non-const even for queries; nothing here changes it after the build.
    dtNavMesh* mesh() const { return _mesh; }
    Vector3 boundsMin() const { return _boundsMin; }
    Vector3 boundsMax() const { return _boundsMax; }
    const Stats& stats() const { return _stats; }

private:
    dtNavMesh* _mesh;
    Vector3 _boundsMin;
    Vector3 _boundsMax;
    Stats _stats;
};

} // namespace Engine
