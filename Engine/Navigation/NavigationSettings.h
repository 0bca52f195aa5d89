// The settings of the navigation system's crowd, tuned for dense melee.
#pragma once

#include <string>

#include "Engine/Math/Vector3.h"

namespace Engine {

// Lengths in world units, times in seconds. Per-agent values (speed, radius, avoidance
// quality ...) live on NavMeshAgent; these are shared by every agent.
struct NavigationSettings {
    // [>= 1] Agents the crowd holds before it first grows; it doubles when full, its agents
    // keeping their places (a copy of the agents' state, no new path searches).
    int initialCapacity = 512;
    // [>= 0] How hard an agent turns its desired velocity away from the neighbours in its query
    // range; 0 turns separation off. High values make dense crowds jitter.
    float separationWeight = 1.0f;
    // [> 0] In agent radii: neighbours (the 6 nearest) and walls within this range steer and
    // push an agent in the open; avoidance looks this far ahead. An agent packed in a crowd (4 of
    // its neighbours within a radius of touching) looks only that far and skips avoidance. The
    // neighbour grid's cells are as wide as the widest range, so a query reads the agents of at
    // most 3 × 3 cells: its cost grows with the range squared times the crowd's density.
    float collisionQueryRange = 4.0f;
    // [> 0] In agent radii: how far ahead a walking agent shortcuts its path each frame.
    float pathOptimizationRange = 30.0f;
    // [>= 0] A destination that moved less than this fraction of the larger of the agent's
    // radius and stopping distance since its last path search makes no new search.
    float destinationTolerance = 0.2f;
    // [>= 0] ... or less than this fraction of the straight distance from the agent to it, when
    // that is larger: far targets may drift more before the path is searched again.
    float destinationToleranceFar = 0.1f;
    // [>= 1] Full path searches per frame; later requests wait for the next frame (pathPending)
    // and their agents go on along their old path meanwhile.
    int pathSearchesPerFrame = 128;
    // [>= 64] A* nodes one path search may open; bounds its memory and its worst case.
    int searchNodes = 2048;
    // [> 0 each] Half-size of the box searched to put an agent onto the mesh (when it is enabled,
    // warped or moved by its transform).
    Vector3 agentPlacementExtents{1.0f, 2.0f, 1.0f};
    // [> 0 each] Half-size of the box searched to put a destination onto the mesh.
    Vector3 destinationExtents{4.0f, 4.0f, 4.0f};

    // Empty when every field is in range, else the first problem found.
    std::string Validate() const;
};

} // namespace Engine
