// Range checks of the crowd settings.
#include "Engine/Navigation/NavigationSettings.h"

namespace Engine {

// Checks the fields in a fixed order and returns the message of the first one out of range;
// NavigationSystem::Configure stores the settings only when the result is empty.
std::string NavigationSettings::Validate() const {
    auto positive = [](Vector3 v) { return v.x > 0.0f && v.y > 0.0f && v.z > 0.0f; }; // false for NaN
    if (initialCapacity < 1) return "initialCapacity must be >= 1";
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // rejected too.
    if (!(separationWeight >= 0.0f)) return "separationWeight must be >= 0";
    if (!(collisionQueryRange > 0.0f)) return "collisionQueryRange must be > 0";
    if (!(pathOptimizationRange > 0.0f)) return "pathOptimizationRange must be > 0";
    if (!(destinationTolerance >= 0.0f) || !(destinationToleranceFar >= 0.0f)) return "destination tolerances must be >= 0";
    if (pathSearchesPerFrame < 1) return "pathSearchesPerFrame must be >= 1";
    // Detour's node pool uses 16-bit indices, so a mesh query cannot be initialised with more than
    // 65535 nodes.
    if (searchNodes < 64 || searchNodes > 65535) return "searchNodes must be in [64, 65535]";
    if (!positive(agentPlacementExtents) || !positive(destinationExtents)) return "search extents must be > 0";
    return {};
}

} // namespace Engine
