// Turns gathered walkable geometry into a navigation mesh (Recast voxelisation, Detour tile).
#pragma once

#include "Engine/Navigation/NavigationTypes.h"

namespace Engine {

class NavMeshGeometry;
struct NavMeshBuildSettings;

class NavMeshBuilder {
public:
    // The steps, in order:
    //  1. Voxelise every triangle into columns of cellSize; ground faces flatter than
    //     agentMaxSlope are walkable, obstacle faces never are.
    //  2. Drop walkable spans that are ledges or lack agentHeight of free space; let agents step
    //     onto low obstacles up to agentMaxClimb.
    //  3. Carve each obstacle volume, then erode the walkable area by agentRadius, so agents
    //     keep their radius from walls, edges and obstacles.
    //  4. Partition into regions, trace their borders, make convex polygons (and the height
    //     detail when asked), and pack them as one Detour tile.
    // Fails (with the reason, and no mesh) on settings out of range, no geometry, no walkable
    // surface left, or a map too large for one tile (over 65,535 vertices: raise cellSize).
    static NavMeshBuildResult Build(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings);
};

} // namespace Engine
