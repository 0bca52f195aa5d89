// The navigation system: the current navigation mesh, its queries and the crowd of agents.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/EngineSystem.h"
#include "Engine/Navigation/NavigationSettings.h"
#include "Engine/Navigation/NavigationTypes.h"

class dtNavMeshQuery;

namespace Engine {

class NavMeshAgent;
class NavMeshData;
class NavigationCrowd;
class Runtime;
struct CrowdAgentParams;

// One per runtime (runtime.system<NavigationSystem>()). It holds one mesh at a time, set by
// NavMeshSurface::BuildNavMesh, and a NavigationCrowd with every enabled agent on that mesh.
//
// Each frame, in the systems' AfterUpdate step (after Update, routines and tweens; see
// Runtime.h), with the frame's game time, when it is above 0 and there is a mesh:
//  1. Every agent whose transform was moved by someone else since the last frame is placed
//     there (like Warp); an agent not yet on the mesh tries to join where its transform is.
//  2. Each agent's crowd speed is set: 0 while stopped or arrived, else its speed, lowered
//     near the stopping point so that it brakes (with its acceleration) to stop there. It
//     samples avoidance only in the open: not when packed among 4 or more agents within a
//     radius of touching (then it also looks no farther than those), nor at the end of its
//     path; it keeps separation only away from its stopping point.
//  3. Due path searches run, up to pathSearchesPerFrame, fairly across agents; a destination in
//     straight sight gets the straight corridor, found without a graph search.
//  4. The crowd steps: steering, separation, avoidance, collisions, moving along the mesh.
//  5. Every agent reads back its velocity and remaining distance; a stopped agent is put back
//     where it stood. Its transform gets the new position (once it moved a millimetre) and,
//     with updateRotation, turns toward the velocity (once a degree off it) by at most
//     angularSpeed × dt.
// Agents join and leave the crowd at once (OnEnable / OnDisable), never during these steps.
class NavigationSystem : public EngineSystem {
public:
    int StepOrder() const override { return StepOrder::Navigation; }
    explicit NavigationSystem(Runtime& runtime);
    ~NavigationSystem() override;
    NavigationSystem(const NavigationSystem&) = delete;
    NavigationSystem& operator=(const NavigationSystem&) = delete;

    // Replaces the settings and rebuilds the crowd with every agent where it stands. Settings
    // out of range are refused: the problem is returned and nothing changes.
    std::string Configure(const NavigationSettings& settings);
    const NavigationSettings& settings() const { return _settings; }

    // Makes `data` the mesh agents walk on (null: no mesh), tagged with the surface that built
    // it. Agents stay where they stand, snapped onto the new mesh, keep their velocity and
    // search their destination again; agents not near it are off the mesh until they are.
    void SetNavMesh(std::shared_ptr<NavMeshData> data, const void* owner = nullptr);
    const NavMeshData* navMesh() const { return _data.get(); }
    const void* navMeshOwner() const { return _owner; }
    bool hasNavMesh() const { return _data != nullptr; }

    // --- Queries on the current mesh; all false without one.
    // The nearest point of the mesh within maxDistance (a box of that half-size is searched,
    // then the point must lie within the sphere).
    [[nodiscard]] bool SamplePosition(Vector3 position, float maxDistance, NavMeshHit& hit) const;
    // A path of straight segments from the mesh point nearest `from` to the one nearest `to`;
    // Partial when `to` cannot be reached. False (and an Invalid path) when either end is not
    // near the mesh.
    [[nodiscard]] bool CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path) const;
    // Walks the mesh surface in a straight line (seen from above) from `from` toward `to`.
    // True when an edge of the mesh stops it first: `hit` is where, with the edge's normal.
    // False when it gets through (hit.position is then `to` on the mesh) or `from` is off it.
    [[nodiscard]] bool Raycast(Vector3 from, Vector3 to, NavMeshHit& hit) const;

    // --- Figures.
    int agentCount() const { return static_cast<int>(_agents.size()); } // enabled agents
    int crowdAgentCount() const;                                        // of which on the mesh
    int crowdCapacity() const { return _capacity; }
    int pathSearchesLastFrame() const { return _searchesLastFrame; }

    void AfterUpdate(float deltaTime) override;

private:
    friend class NavMeshAgent;

    // Called by NavMeshAgent.
    void Register(NavMeshAgent& agent);
    void Unregister(NavMeshAgent& agent);
    bool RequestDestination(NavMeshAgent& agent, Vector3 destination);
    bool Warp(NavMeshAgent& agent, Vector3 position);
    void ResetPath(NavMeshAgent& agent);
    void ApplyParameters(NavMeshAgent& agent);
    void HoldStill(NavMeshAgent& agent);
    float DestinationTolerance(const NavMeshAgent& agent, Vector3 destination) const;
    NavMeshPathStatus PathStatus(const NavMeshAgent& agent) const;

    struct Placement {
        Vector3 position;
        Vector3 velocity;
        bool known = false;
    };
    // A new crowd of `capacity` (rounded up to fit every agent). Agents on the old crowd join
    // the new one where they stood; with joinAll, the others try where their transforms are.
    void RebuildCrowd(int capacity, bool joinAll);
    void ResetQuery();
    void FillParameters(const NavMeshAgent& agent, CrowdAgentParams& params) const;
    unsigned char UpdateFlags(const NavMeshAgent& agent) const;
    float PackedRange(const NavMeshAgent& agent) const;
    float OpenRange(const NavMeshAgent& agent) const;
    // Keeps _largestRadius: an agent with `radius` joined (or grew), or left (or shrank).
    void RadiusChanged(float radius, bool removed);
    bool Join(NavMeshAgent& agent, Vector3 position, Vector3 velocity);
    void Leave(NavMeshAgent& agent);
    [[nodiscard]] bool Snap(Vector3 position, Vector3 extents, uint64_t& ref, Vector3& onMesh) const;
    // Snap for a destination: one where an agent's transform stands takes the polygon under
    // that agent, without a search, once a frame asks for many.
    [[nodiscard]] bool SnapDestination(Vector3 destination, uint64_t& ref, Vector3& onMesh);
    bool SnapTarget(NavMeshAgent& agent);
    // Refreshes the agent's entry in _standing (after it joined, left or was moved).
    void Stand(const NavMeshAgent& agent);
    // Makes _polygonUnder from _standing.
    void IndexStanding();
    void PlanPath(NavMeshAgent& agent);
    void PrefetchAhead(std::size_t i) const;
    void PrepareAgent(NavMeshAgent& agent, float deltaTime);
    void FinishAgent(NavMeshAgent& agent, float deltaTime);
    void MeasureRemaining(NavMeshAgent& agent);

    Runtime& _runtime;
    NavigationSettings _settings;
    std::shared_ptr<NavMeshData> _data;
    const void* _owner = nullptr;
    dtNavMeshQuery* _query = nullptr; // for snapping, path searches and the queries above
    std::unique_ptr<NavigationCrowd> _crowd;
    int _capacity = 0;
    int _inCrowd = 0;
    float _largestRadius = 0.0f; // of the enabled agents
    bool _stepping = false;
    std::vector<NavMeshAgent*> _agents; // enabled agents, on the mesh or not
    struct Scratch;                     // buffers of a path search, reused every search
    std::unique_ptr<Scratch> _scratch;
    std::size_t _planCursor = 0;        // where the next frame's searches start, for fairness
    std::vector<std::size_t> _due;      // this frame: the agents (indices in _agents) due a search
    int _searchesLastFrame = 0;
    // Destinations are mostly where other agents stand (a unit chases another), and a death
    // makes every unit choose again: the polygon under each agent, by the exact point its
    // transform was put at (x and z). Kept per agent as _agents are, packed so that indexing
    // them all costs no visit to the agents; indexed when a frame's requests outnumber
    // kHintedRequests, by open addressing (a power of two of slots, at least twice the agents).
    struct Standing {
        uint64_t key = 0; // PointKey of the transform's position the system last wrote or saw
        uint64_t ref = 0; // the polygon under the agent
        bool onMesh = false;
    };
    std::vector<Standing> _standing;
    std::vector<Standing> _polygonUnder; // the slots; onMesh marks those taken
    uint64_t _step = 0;                 // AfterUpdate passes so far
    uint64_t _polygonUnderStep = ~0ull; // the pass _polygonUnder was made after
    uint64_t _requestsStep = 0;         // the pass _requests counts in
    int _requests = 0;
};

} // namespace Engine
