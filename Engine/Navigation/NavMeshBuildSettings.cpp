// Range checks of the navigation-mesh build settings.
#include "Engine/Navigation/NavMeshBuildSettings.h"

namespace Engine {

// Runs the checks in order and returns the text of the first one that fails, or an empty string
// when all pass, which NavMeshBuilder::Build requires before it divides by any cell size.
std::string NavMeshBuildSettings::Validate() const {
    auto atLeast = [](float v, float min) { return v >= min; }; // false for NaN
    if (!atLeast(agentRadius, 0.0f)) return "agentRadius must be >= 0";
    if (!(agentHeight > 0.0f)) return "agentHeight must be > 0";
    if (!atLeast(agentMaxClimb, 0.0f)) return "agentMaxClimb must be >= 0";
    if (!(agentMaxSlope >= 0.0f && agentMaxSlope < 90.0f)) return "agentMaxSlope must be in [0, 90)";
    if (!(cellSize > 0.0f)) return "cellSize must be > 0";
    if (!(cellHeight > 0.0f)) return "cellHeight must be > 0";
    // The cell sizes have already passed as positive, so these ratios cannot divide by zero. With
    // the defaults the agent is 2.0 / 0.1 = 20 cells high.
    if (agentHeight / cellHeight < 3.0f) return "agentHeight must be at least 3 cellHeights";
    if (agentRadius / cellSize >= 254.0f) return "agentRadius must be under 254 cellSizes";
    if (agentMaxClimb / cellHeight >= 8000.0f) return "agentMaxClimb is too many cellHeights";
    if (!atLeast(minRegionArea, 0.0f) || !atLeast(mergeRegionArea, 0.0f)) return "region areas must be >= 0";
    if (!atLeast(maxEdgeLength, 0.0f)) return "maxEdgeLength must be >= 0";
    if (!atLeast(maxSimplificationError, 0.0f)) return "maxSimplificationError must be >= 0";
    if (maxVertsPerPolygon < 3 || maxVertsPerPolygon > 6) return "maxVertsPerPolygon must be in [3, 6]";
    // A sample distance between 0 and 0.9 passes here; Build then treats it as 0.
    if (!atLeast(detailSampleDistance, 0.0f) || !atLeast(detailSampleMaxError, 0.0f))
        return "detail sample settings must be >= 0";
    return {};
}

} // namespace Engine
