// The settings of a navigation-mesh build: the agent the mesh is made for and the voxel grid.
#pragma once

#include <string>

#include "Engine/Navigation/NavigationTypes.h"

namespace Engine {

// Lengths in world units (metres), angles in degrees. The build voxelises the geometry into
// columns of cellSize × cellSize; its cost grows with (map extent / cellSize)², so a 100 × 100
// map at 0.25 is 160,000 columns.
struct NavMeshBuildSettings {
    float agentRadius = 0.5f;     // [>= 0] walkable area keeps this far from walls, edges and obstacles
    float agentHeight = 2.0f;     // [> 0] free height needed above a walkable surface
    float agentMaxClimb = 0.4f;   // [>= 0] highest step agents walk up or down
    float agentMaxSlope = 45.0f;  // [0, 90) steepest walkable surface
    float cellSize = 0.25f;       // [> 0, usually 0.2-0.3] horizontal voxel size
    float cellHeight = 0.1f;      // [> 0] vertical voxel size; agentHeight must be >= 3 of them
    float minRegionArea = 2.0f;   // [>= 0] m²: walkable islands smaller than this are dropped
    float mergeRegionArea = 20.0f; // [>= 0] m²: smaller regions merge into a neighbour
    float maxEdgeLength = 12.0f;  // [>= 0] longest polygon edge along a border; 0: no limit
    float maxSimplificationError = 1.3f; // [>= 0] cells a simplified border may stray from the voxels
    int maxVertsPerPolygon = 6;   // [3, 6] more gives fewer, larger polygons (cheaper paths)
    NavMeshPartition partition = NavMeshPartition::Monotone;
    // Height detail for uneven ground. Boxes and planes are flat, where polygons alone are exact
    // to a cell height, so it is off by default; on, it costs about a third more build time.
    bool buildHeightDetail = false;
    float detailSampleDistance = 6.0f; // [0 or >= 0.9] cells between height samples; 0: edges only
    float detailSampleMaxError = 1.0f; // [>= 0] cell heights the detail surface may stray

    // Empty when every field is in range, else the first problem found.
    std::string Validate() const;
};

} // namespace Engine
