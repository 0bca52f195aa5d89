// Small types shared by the navigation module: source kinds, options and query results.
#pragma once

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Math/Vector3.h"

namespace Engine {

class NavMeshData;

// The shape a NavMeshSource adds to the build, in its object's local space.
enum class NavMeshSourceShape {
    Box,   // a solid box of `size` around `center`
    Plane, // a one-sided horizontal rectangle of size.x × size.z at `center`, facing local +y
};

// What a NavMeshSource means to the build.
enum class NavMeshArea {
    Walkable, // ground: its faces that are flat enough become walkable
    Obstacle, // carves a hole: nothing inside its volume is walkable, and agents keep their radius from it
};

// How the build splits the walkable area into regions before making polygons.
enum class NavMeshPartition {
    Watershed, // fewer, rounder polygons; about twice the build time (a distance field)
    Monotone,  // fastest; long thin polygons, which paths and the crowd handle as well
};

// Quality (and cost) of an agent's velocity-obstacle avoidance of other agents.
// Samples per agent per frame: Low 11, Medium 22, Good 45, High 66; None steers only by
// separation and the crowd's collision resolution.
enum class ObstacleAvoidance { None, Low, Medium, Good, High };

// A point on the navigation mesh, the answer of SamplePosition and Raycast.
struct NavMeshHit {
    Vector3 position;           // on the mesh
    Vector3 normal;             // Raycast: the normal of the edge that was hit (horizontal); else up
    float distance = std::numeric_limits<float>::infinity(); // from the query point, world units
    bool hit = false;
};

enum class NavMeshPathStatus {
    Complete, // the path reaches the target
    Partial,  // the target cannot be reached; the path ends at the nearest reachable point
    Invalid,  // no path (no mesh, or start or target not near it)
};

// The corners of a path on the mesh, start and end included.
struct NavMeshPath {
    std::vector<Vector3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::Invalid;

    // Sum of the straight segments between the corners, world units.
    float length() const {
        float total = 0.0f;
        for (std::size_t i = 1; i < corners.size(); ++i) total += Vector3::Distance(corners[i - 1], corners[i]);
        return total;
    }
};

// The outcome of a navigation-mesh build: the mesh, or why there is none.
struct NavMeshBuildResult {
    std::shared_ptr<NavMeshData> data; // null when the build failed
    std::string error;                 // empty on success

    bool ok() const { return data != nullptr; }
};

} // namespace Engine
