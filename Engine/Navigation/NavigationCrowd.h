// The crowd the navigation system steps: agents on the mesh with their corridors, neighbours,
// steering, avoidance and collisions, built from Detour's parts.
#pragma once

#include <DetourNavMesh.h>
#include <DetourObstacleAvoidance.h>
#include <DetourPathCorridor.h>

#include <cstdint>
#include <memory>
#include <vector>

class dtNavMeshQuery;
class dtQueryFilter;

namespace Engine {

// Bits of CrowdAgentParams::updateFlags.
enum CrowdUpdateFlags : unsigned char {
    kCrowdAnticipateTurns = 1,    // steer toward a blend of the next two corners
    kCrowdAvoidance = 2,          // sample velocities that avoid the neighbours
    kCrowdSeparation = 4,         // push the desired velocity away from close neighbours
    kCrowdOptimizeVisibility = 8, // shortcut the corridor toward visible corners
};

struct CrowdAgentParams {
    float radius = 0.5f;
    float height = 2.0f;
    float maxAcceleration = 8.0f;     // units/s²
    float maxSpeed = 3.5f;            // units/s; 0 holds the agent where it is pushed
    float collisionQueryRange = 2.0f; // neighbours within this (seen from above) steer and push it
    float pathOptimizationRange = 15.0f;
    float separationWeight = 1.0f;
    unsigned char updateFlags = 0;
    int avoidancePreset = 0;          // [0, kAvoidancePresets)
    bool held = false;                // put back where it stood after every step: others avoid it
};

// Like DetourCrowd's loop, with what a dense melee needs cheaper:
// - neighbours come from a grid rebuilt every frame in one pass, and are exact: the nearest
//   kMaxNeighbours within the query range, where DetourCrowd looks at an arbitrary 32 in range;
// - corners are searched again only when they may have changed: a new corridor, a corner
//   reached, or pushed off the line toward the first corner (walking a taut path keeps them);
// - avoidance samples only for agents that a moving neighbour threatens, every other frame, and
//   weighs agents, not walls; standing agents are walked into and pushed aside, not around;
// - what a step reads of an agent's corridor every frame (its ends, length and target) is
//   mirrored in the agent: the corridor and its path lie elsewhere in memory, two cache misses
//   per agent per read;
// - the mesh is fixed for the crowd's life (the system makes a new crowd for a new mesh);
// - path searches, arrival and braking belong to the navigation system.
// Agents keep their index while they are in the crowd.
class NavigationCrowd {
public:
    static constexpr int kMaxNeighbours = 6;
    static constexpr int kMaxCorners = 4;
    static constexpr int kAvoidancePresets = 4;
    // A corner list is searched again at least this often (frames), against pushes off the
    // taut path; agents are spread over the frames.
    static constexpr int kCornerRefreshFrames = 8;

    struct Neighbour {
        int index;         // among the agents of the last step, in index order
        float distanceSqr; // seen from above
    };

    struct Agent {
        bool active = false;
        CrowdAgentParams params;
        std::unique_ptr<dtPathCorridor> corridor;
        // The corridor's ends and length as of its last change, read every frame without touching
        // the corridor (and its path), which lie elsewhere in memory.
        dtPolyRef firstPoly = 0; // the polygon npos is on
        dtPolyRef lastPoly = 0;
        int pathCount = 0;
        float end[3] = {0, 0, 0}; // where the corridor leads
        float npos[3] = {0, 0, 0};                 // on the mesh
        float vel[3] = {0, 0, 0};                  // actual velocity
        float dvel[3] = {0, 0, 0};                 // desired: steering and separation
        float nvel[3] = {0, 0, 0};                 // chosen by avoidance
        float desiredSpeed = 0.0f;
        bool following = false;   // has a corridor to steer along
        bool partial = false;     // its corridor ends short of the requested point
        dtPolyRef targetRef = 0;  // the polygon the path was searched to
        float pathAge = 0.0f;     // seconds since the corridor was set
        int ncorners = 0;
        float cornerVerts[kMaxCorners * 3] = {};
        unsigned char cornerFlags[kMaxCorners] = {};
        dtPolyRef cornerPolys[kMaxCorners] = {};
        bool cornersDue = true;
        int cornerClock = 0;
        float cornersFrom[3] = {0, 0, 0}; // where the corners were searched from
        bool corridorBehind = false;      // npos moved within the corridor's first polygon only
        bool avoidHeld = false; // sampled last frame: this frame reuses the choice
        float avoidAlong = 1.0f, avoidSide = 0.0f; // that choice over the desired velocity then
        int nneis = 0;
        Neighbour neis[kMaxNeighbours] = {};
        void* userData = nullptr;
    };

    // `query` (and its mesh) must outlive the crowd; `presets` holds kAvoidancePresets entries.
    NavigationCrowd(int capacity, dtNavMeshQuery& query, const dtQueryFilter& filter,
                    const dtObstacleAvoidanceParams* presets);
    ~NavigationCrowd();
    NavigationCrowd(const NavigationCrowd&) = delete;
    NavigationCrowd& operator=(const NavigationCrowd&) = delete;

    int capacity() const { return static_cast<int>(_agents.size()); }
    // Room for `capacity` agents; those in the crowd keep their index and state.
    void Grow(int capacity);
    // The new agent's index, at `position` on polygon `ref`; -1 when the crowd is full.
    [[nodiscard]] int Add(dtPolyRef ref, const float* position, const CrowdAgentParams& params);
    void Remove(int index);
    Agent& agent(int index) { return _agents[static_cast<std::size_t>(index)]; }
    const Agent& agent(int index) const { return _agents[static_cast<std::size_t>(index)]; }

    // Follows the corridor `path` (count polygons) to `end`.
    void SetPath(int index, const float* end, const dtPolyRef* path, int count, bool partial, dtPolyRef targetRef);
    // No corridor: the agent brakes to a halt where it is.
    void ResetTarget(int index);
    // Puts the agent at `position` along the mesh from where it is, velocity kept.
    void MoveTo(int index, const float* position);

    // One step: neighbours, corners, steering, avoidance, integration, collisions, moving along
    // the mesh.
    void Update(float deltaTime);

    // Whether a search for the nearest polygon, as narrow as a point, would find `position` on
    // polygon `ref`: over it seen from above, and within the mesh's climb (and `maxRise`) of its
    // surface. `onMesh` is then the point of the surface under `position`.
    [[nodiscard]] bool StandsOn(dtPolyRef ref, const float* position, float maxRise, float* onMesh) const;

private:
    void BuildGrid();
    // Copies what the agent mirrors of its corridor, after the corridor changed.
    static void Mirror(Agent& agent);
    // Brings the corridor's position to npos (moved within its first polygon since).
    void CatchUp(Agent& agent);
    // Whether `position`, seen from above, lies in polygon `ref`; its height there if so.
    [[nodiscard]] bool OnPolygon(dtPolyRef ref, const float* position, float& height) const;
    void FindNeighbours(Agent& agent, int self);
    void RefreshCorners(Agent& agent);
    void Steer(Agent& agent) const;
    void Avoid(Agent& agent);
    static bool Standing(const Agent& agent);

    struct GridEntry {
        float x, y, z;
        int index; // among _active
    };
    // Where the step moves an agent, packed for the passes over neighbours.
    struct Body {
        float x, y, z, radius;
    };
    struct Push {
        float x, z;
    };

    dtNavMeshQuery& _query;
    const dtNavMesh& _mesh;
    // Per tile, per polygon: the height of a level polygon (every vertex and detail vertex at
    // one height), NaN otherwise.
    std::vector<std::vector<float>> _levelHeights;
    const dtQueryFilter& _filter;
    dtObstacleAvoidanceParams _presets[kAvoidancePresets];
    dtObstacleAvoidanceQuery* _avoidance = nullptr;
    std::vector<Agent> _agents;
    std::size_t _firstFree = 0; // no free index below it
    std::vector<int> _active; // indices of the agents in the crowd, ascending, for this step
    std::vector<Body> _bodies; // per active agent
    std::vector<Push> _pushes; // per active agent, one collision pass's
    std::vector<int> _contacts; // per active agent, kMaxNeighbours: its neighbours' indices
    std::vector<int> _contactCount;
    // The neighbour grid, over the agents' bounds: cell c holds _entries[_cellStart[c], _cellStart[c + 1]).
    std::vector<GridEntry> _entries;
    std::vector<int> _cellStart;
    std::vector<int> _cellOf;   // per active agent, its cell
    std::vector<int> _cellFill; // scratch of the sort: the next free entry of each cell
    std::vector<uint64_t> _candidates; // scratch of a neighbour query: those in range, packed
    float _gridMinX = 0.0f, _gridMinZ = 0.0f, _cellSize = 1.0f;
    int _gridWidth = 0, _gridDepth = 0;
};

} // namespace Engine
