// The crowd: agents joining and leaving, path searches, the per-frame step, and mesh queries.
#include "Engine/Navigation/NavigationSystem.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <limits>

#include "Engine/Core/Transform.h"
#include "Engine/Debug/Log.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Navigation/NavMeshAgent.h"
#include "Engine/Navigation/NavMeshData.h"
#include "Engine/Navigation/NavigationCrowd.h"

namespace Engine {
namespace {

// Longest corridor an agent keeps; the crowd sizes every corridor for 256 polygons.
constexpr int kMaxPathPolygons = 255;
// Most corners of a CalculatePath answer.
constexpr int kMaxCorners = 256;
// A remaining distance this short counts as arrived even with stoppingDistance 0, since the
// crowd's own slowdown only approaches the end of a path asymptotically.
constexpr float kArrivalSlack = 0.05f;
// A transform this far from where the system last put it was moved by someone else.
constexpr float kMovedElsewhere = 1e-3f;
// The crowd moving an agent less than this (world units) leaves its transform where it is.
constexpr float kWriteSlack = 1e-3f;
// Neighbours within a radius of touching (of the 6 nearest the crowd tracks) from which an agent
// counts as packed in a crowd.
constexpr int kCrowdedNeighbours = 4;
// Slowest approach to the stopping point (units/s); below it braking would never end.
constexpr float kCrawlSpeed = 0.3f;
// Horizontal speed (units/s) below which an agent keeps its facing.
constexpr float kTurnSpeed = 0.1f;
// An agent facing within 1 degree of its velocity keeps its facing: in a crowd the velocity
// wavers by fractions of a degree every frame, and every turn re-poses the object's children
// (billboards turn back to the camera). The cosine of half the angle, as quaternions compare.
constexpr float kFacingSlackDot = 0.99996192f;
// A corridor that ends this few polygons ahead short of the polygon searched for (a search cut
// short by its limits) is searched again once it is this old (seconds).
constexpr int kReplanLookahead = 10;
constexpr float kReplanAge = 1.0f;
constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Agents ahead that the per-agent passes fetch into the cache.
constexpr std::size_t kPrefetchAhead = 16;
// Fetches every cache line of `object` into the cache.
template <class T>
void PrefetchWhole(const T* object) {
    const char* bytes = reinterpret_cast<const char*>(object);
    for (std::size_t at = 0; at < sizeof(T); at += 64) __builtin_prefetch(bytes + at);
    __builtin_prefetch(bytes + sizeof(T) - 1); // the last line, when the object starts mid-line
}
// Half-width (world units) of the first, narrow search that puts a point onto the mesh.
constexpr float kNarrowSnap = 0.05f;

// Avoidance presets (velocity samples: divisions × rings × refinement depth), Low .. High.
struct AvoidancePreset {
    unsigned char divisions, rings, depth;
};
constexpr AvoidancePreset kAvoidance[4] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};

// Detour reads positions as float[3].
struct Floats3 {
    float v[3];
    explicit Floats3(Vector3 p) : v{p.x, p.y, p.z} {}
    operator const float*() const { return v; } // NOLINT: passed straight to Detour
};
Vector3 ToVector(const float* p) { return {p[0], p[1], p[2]}; }

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Destinations a frame puts onto the mesh by searching before it looks for them under the agents
// (which costs a pass over every agent).
constexpr int kHintedRequests = 32;

// A point's x and z, exactly.
uint64_t PointKey(Vector3 p) {
    return (static_cast<uint64_t>(std::bit_cast<uint32_t>(p.x)) << 32) | std::bit_cast<uint32_t>(p.z);
}
// The first slot of `key` in a table of 2^bits slots (Fibonacci hashing: the high bits of the
// product mix every bit of x and z).
std::size_t SlotOf(uint64_t key, int bits) { return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - bits)); }

} // namespace

struct NavigationSystem::Scratch {
    std::vector<dtPolyRef> path = std::vector<dtPolyRef>(kMaxPathPolygons);
    std::vector<float> corners = std::vector<float>(kMaxCorners * 3);
    std::vector<Placement> placements;
    dtQueryFilter filter; // every polygon with a flag, all at cost 1
};

NavigationSystem::NavigationSystem(Runtime& runtime) : _runtime(runtime), _scratch(std::make_unique<Scratch>()) {}

NavigationSystem::~NavigationSystem() {
    for (NavMeshAgent* agent : _agents) {
        agent->_system = nullptr;
        agent->_registryIndex = -1;
        agent->_crowdIndex = -1;
    }
    _crowd.reset();
    dtFreeNavMeshQuery(_query);
}

std::string NavigationSystem::Configure(const NavigationSettings& settings) {
    if (std::string problem = settings.Validate(); !problem.empty()) return "navigation settings: " + problem;
    _settings = settings;
    if (_data) {
        ResetQuery();
        RebuildCrowd(std::max(_capacity, _settings.initialCapacity), true);
    }
    return {};
}

void NavigationSystem::SetNavMesh(std::shared_ptr<NavMeshData> data, const void* owner) {
    assert(!_stepping && "the mesh is replaced outside the crowd step");
    // The old mesh lives until the crowd and query built on it are gone.
    std::shared_ptr<NavMeshData> previous = std::move(_data);
    _data = std::move(data);
    _owner = _data ? owner : nullptr;
    // Positions on the old crowd are read before the query (and the mesh) change.
    RebuildCrowd(std::max(_capacity, _settings.initialCapacity), true);
}

void NavigationSystem::ResetQuery() {
    dtFreeNavMeshQuery(_query);
    _query = nullptr;
    if (!_data) return;
    _query = dtAllocNavMeshQuery();
    if (!_query || dtStatusFailed(_query->init(_data->mesh(), _settings.searchNodes))) {
        Debug::LogError("navigation: could not make a mesh query");
        dtFreeNavMeshQuery(_query);
        _query = nullptr;
    }
}

void NavigationSystem::RebuildCrowd(int capacity, bool joinAll) {
    std::vector<Placement>& saved = _scratch->placements;
    saved.assign(_agents.size(), Placement{});
    for (std::size_t i = 0; i < _agents.size(); ++i) {
        NavMeshAgent& agent = *_agents[i];
        if (_crowd && agent._crowdIndex >= 0) {
            const NavigationCrowd::Agent& crowdAgent = _crowd->agent(agent._crowdIndex);
            saved[i] = {ToVector(crowdAgent.npos), ToVector(crowdAgent.vel), true};
        }
        agent._crowdIndex = -1;
        _standing[i].onMesh = false;
        agent._velocity = {};
        agent._targetOnMesh = false;
        if (agent._hasDestination) agent._needsPath = true;
    }
    _crowd.reset();
    _capacity = 0;
    _inCrowd = 0;
    _polygonUnderStep = ~0ull; // of the old crowd
    if (_query == nullptr || _query->getAttachedNavMesh() != (_data ? _data->mesh() : nullptr)) ResetQuery();
    if (!_data || !_query) return;

    while (capacity < static_cast<int>(_agents.size())) capacity *= 2;
    // Detour's defaults for the weights and the time horizon; the sampling by quality.
    dtObstacleAvoidanceParams presets[NavigationCrowd::kAvoidancePresets];
    for (int i = 0; i < NavigationCrowd::kAvoidancePresets; ++i) {
        dtObstacleAvoidanceParams& params = presets[i];
        params.velBias = 0.5f;
        params.weightDesVel = 2.0f;
        params.weightCurVel = 0.75f;
        params.weightSide = 0.75f;
        params.weightToi = 2.5f;
        params.horizTime = 2.5f;
        params.gridSize = 33;
        params.adaptiveDivs = kAvoidance[i].divisions;
        params.adaptiveRings = kAvoidance[i].rings;
        params.adaptiveDepth = kAvoidance[i].depth;
    }
    _crowd = std::make_unique<NavigationCrowd>(capacity, *_query, _scratch->filter, presets);
    _capacity = capacity;
    for (std::size_t i = 0; i < _agents.size(); ++i) {
        NavMeshAgent& agent = *_agents[i];
        if (saved[i].known) Join(agent, saved[i].position, saved[i].velocity);
        else if (joinAll) Join(agent, agent.transform().position(), {});
    }
}

unsigned char NavigationSystem::UpdateFlags(const NavMeshAgent& agent) const {
    unsigned char flags = kCrowdAnticipateTurns | kCrowdOptimizeVisibility;
    if (_settings.separationWeight > 0.0f) flags |= kCrowdSeparation;
    if (agent._avoidance != ObstacleAvoidance::None) flags |= kCrowdAvoidance;
    return flags;
}

void NavigationSystem::FillParameters(const NavMeshAgent& agent, CrowdAgentParams& params) const {
    params = CrowdAgentParams{};
    params.radius = agent._radius;
    params.height = agent._height;
    params.maxAcceleration = agent._acceleration;
    params.maxSpeed = agent._speed;
    params.collisionQueryRange = OpenRange(agent);
    params.pathOptimizationRange = agent._radius * _settings.pathOptimizationRange;
    params.separationWeight = _settings.separationWeight;
    params.updateFlags = UpdateFlags(agent);
    params.avoidancePreset = agent._avoidance == ObstacleAvoidance::None ? 0 : static_cast<int>(agent._avoidance) - 1;
}

float NavigationSystem::PackedRange(const NavMeshAgent& agent) const {
    // Touching the widest agent, and one radius more for this frame's moves.
    return 2.0f * agent._radius + _largestRadius;
}

float NavigationSystem::OpenRange(const NavMeshAgent& agent) const {
    return std::max(PackedRange(agent), agent._radius * _settings.collisionQueryRange);
}

void NavigationSystem::RadiusChanged(float radius, bool removed) {
    if (!removed) {
        _largestRadius = std::max(_largestRadius, radius);
        return;
    }
    if (radius < _largestRadius) return;
    _largestRadius = 0.0f;
    for (const NavMeshAgent* agent : _agents) _largestRadius = std::max(_largestRadius, agent->_radius);
}

bool NavigationSystem::Snap(Vector3 position, Vector3 extents, uint64_t& ref, Vector3& onMesh) const {
    if (!_query || !Finite(position)) return false;
    dtPolyRef found = 0;
    float nearest[3];
    // Most points asked for stand on the mesh (agents, their targets): a search as narrow as a
    // point finds the polygon under them among a few, where the full box holds dozens. Only a
    // point over no polygon needs the wide search for the nearest edge.
    bool over = false;
    const Vector3 narrow{std::min(extents.x, kNarrowSnap), extents.y, std::min(extents.z, kNarrowSnap)};
    if (dtStatusSucceed(_query->findNearestPoly(Floats3(position), Floats3(narrow), &_scratch->filter, &found, nearest, &over)) &&
        found != 0 && over) {
        ref = found;
        onMesh = ToVector(nearest);
        return true;
    }
    found = 0;
    if (dtStatusFailed(_query->findNearestPoly(Floats3(position), Floats3(extents), &_scratch->filter, &found, nearest)) ||
        found == 0)
        return false;
    ref = found;
    onMesh = ToVector(nearest);
    return true;
}

bool NavigationSystem::Join(NavMeshAgent& agent, Vector3 position, Vector3 velocity) {
    assert(agent._crowdIndex < 0);
    if (!_crowd) return false;
    uint64_t ref = 0;
    Vector3 onMesh;
    if (!Snap(position, _settings.agentPlacementExtents, ref, onMesh)) return false;
    if (_inCrowd >= _capacity) { // the full crowd doubles; its agents keep their places
        _capacity *= 2;
        _crowd->Grow(_capacity);
    }
    CrowdAgentParams params;
    FillParameters(agent, params);
    const int index = _crowd->Add(static_cast<dtPolyRef>(ref), Floats3(onMesh), params);
    if (index < 0) {
        Debug::LogError("navigation: the crowd refused agent " + agent.gameObject().name());
        return false;
    }
    agent._crowdIndex = index;
    ++_inCrowd;
    NavigationCrowd::Agent& crowdAgent = _crowd->agent(index);
    crowdAgent.userData = &agent;
    dtVcopy(crowdAgent.vel, Floats3(velocity));
    agent._velocity = velocity;
    agent._hold = onMesh;
    agent._written = agent.transform().position();
    if (agent._hasDestination) {
        agent._targetOnMesh = false;
        agent._needsPath = true;
    }
    Stand(agent);
    return true;
}

void NavigationSystem::Leave(NavMeshAgent& agent) {
    if (agent._crowdIndex >= 0 && _crowd) {
        _crowd->Remove(agent._crowdIndex);
        --_inCrowd;
    }
    agent._crowdIndex = -1;
    agent._velocity = {};
    if (agent._registryIndex >= 0) Stand(agent);
}

void NavigationSystem::Stand(const NavMeshAgent& agent) {
    Standing& standing = _standing[static_cast<std::size_t>(agent._registryIndex)];
    standing.key = PointKey(agent._written);
    standing.onMesh = agent._crowdIndex >= 0 && _crowd;
    standing.ref = standing.onMesh ? _crowd->agent(agent._crowdIndex).firstPoly : 0;
}

void NavigationSystem::Register(NavMeshAgent& agent) {
    assert(!agent._system && "an agent registers once while enabled");
    assert(!_stepping && "agents join outside the crowd step");
    agent._system = this;
    agent._registryIndex = static_cast<int>(_agents.size());
    _agents.push_back(&agent);
    _standing.emplace_back();
    RadiusChanged(agent._radius, false);
    agent._written = agent.transform().position();
    if (_crowd) Join(agent, agent._written, {});
}

void NavigationSystem::Unregister(NavMeshAgent& agent) {
    assert(agent._system == this && "the agent is registered here");
    assert(!_stepping && "agents leave outside the crowd step");
    Leave(agent);
    const auto index = static_cast<std::size_t>(agent._registryIndex);
    NavMeshAgent* last = _agents.back();
    _agents[index] = last;
    _standing[index] = _standing.back();
    last->_registryIndex = static_cast<int>(index);
    _agents.pop_back();
    _standing.pop_back();
    agent._system = nullptr;
    agent._registryIndex = -1;
    RadiusChanged(agent._radius, true);
}

int NavigationSystem::crowdAgentCount() const { return _inCrowd; }

float NavigationSystem::DestinationTolerance(const NavMeshAgent& agent, Vector3 destination) const {
    float tolerance = _settings.destinationTolerance * std::max(agent._radius, agent._stoppingDistance);
    if (_crowd && agent._crowdIndex >= 0) {
        const float distance = Vector3::Distance(ToVector(_crowd->agent(agent._crowdIndex).npos), destination);
        tolerance = std::max(tolerance, _settings.destinationToleranceFar * distance);
    }
    return tolerance;
}

bool NavigationSystem::SnapTarget(NavMeshAgent& agent) {
    agent._targetOnMesh = Snap(agent._destination, _settings.destinationExtents, agent._targetRef, agent._target);
    if (agent._targetOnMesh) agent._requested = agent._destination;
    return agent._targetOnMesh;
}

bool NavigationSystem::SnapDestination(Vector3 destination, uint64_t& ref, Vector3& onMesh) {
    if (_requestsStep != _step) {
        _requestsStep = _step;
        _requests = 0;
    }
    if (_crowd && ++_requests > kHintedRequests && Finite(destination)) {
        if (_polygonUnderStep != _step) {
            _polygonUnderStep = _step;
            IndexStanding();
        }
        const uint64_t key = PointKey(destination);
        const int bits = std::countr_zero(_polygonUnder.size());
        const std::size_t mask = _polygonUnder.size() - 1;
        const Standing* found = nullptr;
        for (std::size_t slot = SlotOf(key, bits); _polygonUnder[slot].onMesh; slot = (slot + 1) & mask) {
            if (_polygonUnder[slot].key == key) {
                found = &_polygonUnder[slot];
                break;
            }
        }
        float on[3];
        // The agent may have moved off that polygon since (by less than a millimetre): checked.
        if (found && _crowd->StandsOn(static_cast<dtPolyRef>(found->ref), Floats3(destination), _settings.destinationExtents.y, on)) {
            ref = found->ref;
            onMesh = ToVector(on);
            return true;
        }
    }
    return Snap(destination, _settings.destinationExtents, ref, onMesh);
}

void NavigationSystem::IndexStanding() {
    std::size_t slots = 64;
    while (slots < 2 * _standing.size()) slots *= 2;
    _polygonUnder.assign(slots, Standing{});
    const int bits = std::countr_zero(slots);
    for (const Standing& standing : _standing) {
        if (!standing.onMesh) continue;
        std::size_t slot = SlotOf(standing.key, bits);
        // Agents on the same point: the later one's polygon.
        while (_polygonUnder[slot].onMesh && _polygonUnder[slot].key != standing.key) slot = (slot + 1) & (slots - 1);
        _polygonUnder[slot] = standing;
    }
}

bool NavigationSystem::RequestDestination(NavMeshAgent& agent, Vector3 destination) {
    uint64_t ref = 0;
    Vector3 onMesh;
    if (!SnapDestination(destination, ref, onMesh)) return false;
    if (!agent._hasDestination) agent._remaining = kInfinity;
    agent._hasDestination = true;
    agent._destination = destination;
    agent._requested = destination;
    agent._target = onMesh;
    agent._targetRef = ref;
    agent._targetOnMesh = true;
    agent._needsPath = true;
    return true;
}

void NavigationSystem::PlanPath(NavMeshAgent& agent) {
    agent._needsPath = false;
    const int index = agent._crowdIndex;
    if (!agent._targetOnMesh && !SnapTarget(agent)) {
        // The destination is not near this mesh (it was rebuilt): no path.
        _crowd->ResetTarget(index);
        agent._remaining = kInfinity;
        return;
    }
    NavigationCrowd::Agent& crowdAgent = _crowd->agent(index);
    const auto target = static_cast<dtPolyRef>(agent._targetRef);
    const Floats3 targetPosition(agent._target);
    const dtPolyRef start = crowdAgent.firstPoly;
    dtPolyRef* path = _scratch->path.data();
    int count = 0;
    // A target in straight sight: the polygons under the straight line are the shortest
    // corridor, found for a fraction of a graph search (the common case in an open battle).
    float hitTime = 0.0f;
    float hitNormal[3];
    if (dtStatusSucceed(_query->raycast(start, crowdAgent.npos, targetPosition, &_scratch->filter, &hitTime, hitNormal, path,
                                        &count, kMaxPathPolygons)) &&
        hitTime > 1.0f && count > 0 && path[count - 1] == target) {
        _crowd->SetPath(index, targetPosition, path, count, false, target);
        return;
    }
    count = 0;
    const dtStatus status =
        _query->findPath(start, target, crowdAgent.npos, targetPosition, &_scratch->filter, path, &count, kMaxPathPolygons);
    if (dtStatusFailed(status) || count == 0) {
        _crowd->ResetTarget(index);
        agent._remaining = kInfinity;
        return;
    }
    float end[3];
    dtVcopy(end, targetPosition);
    dtPolyRef goal = target;
    const bool partial = path[count - 1] != target;
    if (partial) {
        _query->closestPointOnPoly(path[count - 1], targetPosition, end, nullptr);
        // Unreachable: the nearest point is the goal, so the crowd does not keep re-planning.
        // Cut short by the search limits: the crowd re-plans the rest as the agent gets there.
        if (!dtStatusDetail(status, DT_BUFFER_TOO_SMALL) && !dtStatusDetail(status, DT_OUT_OF_NODES))
            goal = path[count - 1];
    }
    _crowd->SetPath(index, end, path, count, partial, goal);
}

NavMeshPathStatus NavigationSystem::PathStatus(const NavMeshAgent& agent) const {
    if (!_crowd || agent._crowdIndex < 0) return NavMeshPathStatus::Invalid;
    const NavigationCrowd::Agent& crowdAgent = _crowd->agent(agent._crowdIndex);
    if (!crowdAgent.following) return NavMeshPathStatus::Invalid;
    return crowdAgent.partial ? NavMeshPathStatus::Partial : NavMeshPathStatus::Complete;
}

void NavigationSystem::ResetPath(NavMeshAgent& agent) {
    if (_crowd && agent._crowdIndex >= 0) _crowd->ResetTarget(agent._crowdIndex);
}

void NavigationSystem::ApplyParameters(NavMeshAgent& agent) {
    if (!_crowd || agent._crowdIndex < 0) return;
    FillParameters(agent, _crowd->agent(agent._crowdIndex).params);
}

void NavigationSystem::HoldStill(NavMeshAgent& agent) {
    agent._velocity = {};
    if (!_crowd || agent._crowdIndex < 0) return;
    NavigationCrowd::Agent& crowdAgent = _crowd->agent(agent._crowdIndex);
    dtVset(crowdAgent.vel, 0.0f, 0.0f, 0.0f);
    dtVset(crowdAgent.nvel, 0.0f, 0.0f, 0.0f);
    dtVset(crowdAgent.dvel, 0.0f, 0.0f, 0.0f);
    agent._hold = ToVector(crowdAgent.npos);
}

bool NavigationSystem::Warp(NavMeshAgent& agent, Vector3 position) {
    assert(!_stepping);
    uint64_t ref = 0;
    Vector3 onMesh;
    if (!_crowd || !Snap(position, _settings.agentPlacementExtents, ref, onMesh)) return false;
    Leave(agent);
    agent.transform().SetPosition(onMesh);
    return Join(agent, onMesh, {});
}

void NavigationSystem::AfterUpdate(float deltaTime) {
    _searchesLastFrame = 0;
    if (!_crowd || !(deltaTime > 0.0f)) return;
    _stepping = true;
    _due.clear();
    for (std::size_t i = 0; i < _agents.size(); ++i) {
        PrefetchAhead(i);
        NavMeshAgent& agent = *_agents[i];
        PrepareAgent(agent, deltaTime);
        if (agent._needsPath && agent._crowdIndex >= 0) _due.push_back(i);
    }

    // Due searches, starting after the agent the last frame's budget ended at.
    if (!_due.empty()) {
        const std::size_t start = _planCursor % _agents.size();
        const std::size_t wrap = static_cast<std::size_t>(std::lower_bound(_due.begin(), _due.end(), start) - _due.begin());
        int budget = _settings.pathSearchesPerFrame;
        for (std::size_t k = 0; k < _due.size() && budget > 0; ++k) {
            const std::size_t i = _due[(wrap + k) % _due.size()];
            PlanPath(*_agents[i]);
            ++_searchesLastFrame;
            if (--budget == 0) _planCursor = i + 1;
        }
    }

    _crowd->Update(deltaTime);
    for (std::size_t i = 0; i < _agents.size(); ++i) {
        PrefetchAhead(i);
        FinishAgent(*_agents[i], deltaTime);
    }
    ++_step; // the agents moved
    _stepping = false;
}

void NavigationSystem::PrefetchAhead(std::size_t i) const {
    // The agents and their transforms lie all over memory: those a few ahead of agent i, and then
    // their transforms and crowd agents, are fetched whole while it is worked on (each spans
    // several cache lines, all of which the passes read).
    if (i + kPrefetchAhead < _agents.size()) PrefetchWhole(_agents[i + kPrefetchAhead]);
    if (i + kPrefetchAhead / 2 < _agents.size()) {
        const NavMeshAgent& agent = *_agents[i + kPrefetchAhead / 2];
        PrefetchWhole(&agent.transform());
        if (agent._crowdIndex >= 0) PrefetchWhole(&_crowd->agent(agent._crowdIndex));
    }
}

void NavigationSystem::PrepareAgent(NavMeshAgent& agent, float deltaTime) {
    const Vector3 now = agent.transform().position();
    if (Vector3::Distance(now, agent._written) > kMovedElsewhere) {
        // Moved by someone else: the agent goes where its transform is, if that is on the mesh.
        Leave(agent);
        agent._written = now;
        Join(agent, now, {});
    }
    if (agent._crowdIndex < 0) return;

    NavigationCrowd::Agent& crowdAgent = _crowd->agent(agent._crowdIndex);
    float speed = 0.0f;
    if (!agent._stopped && agent._hasDestination && crowdAgent.following) {
        speed = agent._speed;
        if (std::isfinite(agent._remaining)) {
            const float stop = std::max(agent._stoppingDistance, kArrivalSlack);
            if (agent._remaining <= stop) {
                speed = 0.0f; // arrived
            } else {
                // Brake to stop at the stopping distance: v² = 2 a d, with d what is left after
                // this frame's move; never slower than a crawl, so arriving takes finite time.
                const float left = agent._remaining - stop - dtVlen(crowdAgent.vel) * deltaTime;
                speed = std::min(speed, std::max(kCrawlSpeed, std::sqrt(2.0f * agent._acceleration * std::max(left, 0.0f))));
            }
        }
    }
    unsigned char flags = UpdateFlags(agent);
    if (speed == 0.0f) flags &= static_cast<unsigned char>(~(kCrowdAvoidance | kCrowdOptimizeVisibility));
    // Near its stopping point separation would balance the pull of the goal and hold the agent
    // short of it (the pull fades there); collisions alone keep agents apart then.
    const float reach = 2.0f * agent._radius;
    if (!(agent._remaining > agent._stoppingDistance + reach)) flags &= static_cast<unsigned char>(~kCrowdSeparation);
    // Avoidance keeps a radius from the mesh's border, which is already a radius from walls:
    // near the end of a path it would hold the agent a radius short of an end on the border.
    if (agent._pathRemaining < reach) flags &= static_cast<unsigned char>(~kCrowdAvoidance);
    // Packed in a crowd there is no free way to sample for and no shortcut to take: avoidance
    // and path shortcuts would cost the most and change nothing, so separation and collisions
    // alone move the agent, and it looks no farther than the agents it may touch.
    const float packed = PackedRange(agent);
    int close = 0;
    for (int i = 0; i < crowdAgent.nneis; ++i) close += crowdAgent.neis[i].distanceSqr < packed * packed;
    if (close >= kCrowdedNeighbours) {
        flags &= static_cast<unsigned char>(~(kCrowdAvoidance | kCrowdOptimizeVisibility));
        crowdAgent.params.collisionQueryRange = packed;
    } else {
        crowdAgent.params.collisionQueryRange = OpenRange(agent);
    }
    crowdAgent.params.maxSpeed = speed;
    crowdAgent.params.updateFlags = flags;
    crowdAgent.params.held = agent._stopped;
}

void NavigationSystem::MeasureRemaining(NavMeshAgent& agent) {
    if (!agent._hasDestination) {
        agent._remaining = agent._pathRemaining = 0.0f;
        return;
    }
    const NavigationCrowd::Agent& crowdAgent = _crowd->agent(agent._crowdIndex);
    if (!crowdAgent.following) return; // no path: the value set when it was lost stands
    // Along the corners the crowd steers by; past the last one when the path bends more than
    // four times, the straight line to the end (a lower bound).
    const Vector3 end = ToVector(crowdAgent.end);
    const int corners = crowdAgent.ncorners;
    const bool endVisible = corners > 0 && (crowdAgent.cornerFlags[corners - 1] & DT_STRAIGHTPATH_END);
    const int legs = endVisible ? corners - 1 : corners;
    Vector3 from = ToVector(crowdAgent.npos);
    float along = 0.0f;
    for (int k = 0; k < legs; ++k) {
        const Vector3 corner = ToVector(&crowdAgent.cornerVerts[k * 3]);
        along += Vector3::Distance(from, corner);
        from = corner;
    }
    agent._pathRemaining = along + Vector3::Distance(from, end);
    // A complete path ends where the destination is now, not where it was when searched: the
    // target on the mesh moved by the drift since.
    agent._remaining = crowdAgent.partial ? agent._pathRemaining
                                          : along + Vector3::Distance(from, agent._target + (agent._destination - agent._requested));
}

void NavigationSystem::FinishAgent(NavMeshAgent& agent, float deltaTime) {
    if (agent._crowdIndex < 0) return;
    NavigationCrowd::Agent& crowdAgent = _crowd->agent(agent._crowdIndex);
    if (agent._stopped) {
        // Pushed by others during the step: back to where it stood.
        if (Vector3::Distance(ToVector(crowdAgent.npos), agent._hold) > 1e-6f) _crowd->MoveTo(agent._crowdIndex, Floats3(agent._hold));
        dtVset(crowdAgent.vel, 0.0f, 0.0f, 0.0f);
        dtVset(crowdAgent.nvel, 0.0f, 0.0f, 0.0f);
    }
    agent._velocity = ToVector(crowdAgent.vel);
    MeasureRemaining(agent);

    // A destination that drifted within the tolerance is searched again once the drift
    // exceeds the tolerance (which shrinks as the agent closes in), or once the agent nears the
    // end of a path that stops short of where it must go.
    if (agent._hasDestination && agent._targetOnMesh && !agent._needsPath && agent._destination != agent._requested) {
        const float drift = Vector3::Distance(agent._destination, agent._requested);
        const float tolerance = DestinationTolerance(agent, agent._destination);
        const bool endTooSoon = agent._remaining > agent._stoppingDistance &&
                                agent._pathRemaining < 2.0f * agent._radius + drift && drift > 0.25f * tolerance;
        if (drift > tolerance || endTooSoon) RequestDestination(agent, agent._destination);
    }
    // A search cut short by its limits: the rest is searched as the agent nears the cut.
    if (agent._hasDestination && !agent._needsPath && crowdAgent.following && crowdAgent.pathAge > kReplanAge &&
        crowdAgent.pathCount < kReplanLookahead && crowdAgent.lastPoly != crowdAgent.targetRef)
        agent._needsPath = true;

    Transform& transform = agent.transform();
    const Vector3 position = ToVector(crowdAgent.npos);
    // Pushed by less than a millimetre since the transform was last written (agents holding
    // their place in a melee are, every frame): the transform stays, sparing the object's
    // children a re-pose; the crowd keeps the exact place and the drift is written once it adds up.
    const bool moved = (position - agent._written).sqrMagnitude() > kWriteSlack * kWriteSlack;
    bool turned = false;
    Quaternion rotation;
    if (agent._updateRotation && agent._angularSpeed > 0.0f) {
        const Vector3 flat{agent._velocity.x, 0.0f, agent._velocity.z};
        if (flat.sqrMagnitude() > kTurnSpeed * kTurnSpeed) {
            const Quaternion facing = Quaternion::LookRotation(flat);
            const Quaternion current = transform.rotation();
            const float dot = Quaternion::Dot(current, facing);
            if (dot * dot < kFacingSlackDot * kFacingSlackDot) {
                rotation = Quaternion::RotateTowards(current, facing, agent._angularSpeed * deltaTime);
                turned = true;
            }
        }
    }
    if (moved && turned) transform.SetPositionAndRotation(position, rotation);
    else if (moved) transform.SetPosition(position);
    else if (turned) transform.SetRotation(rotation);
    if (moved) agent._written = position;
    Stand(agent);
}

bool NavigationSystem::SamplePosition(Vector3 position, float maxDistance, NavMeshHit& hit) const {
    hit = NavMeshHit{};
    uint64_t ref = 0;
    Vector3 onMesh;
    if (!(maxDistance >= 0.0f) || !Snap(position, {maxDistance, maxDistance, maxDistance}, ref, onMesh)) return false;
    const float distance = Vector3::Distance(position, onMesh);
    if (distance > maxDistance) return false;
    hit = {onMesh, Vector3::up(), distance, true};
    return true;
}

bool NavigationSystem::CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path) const {
    path.corners.clear();
    path.status = NavMeshPathStatus::Invalid;
    uint64_t startRef = 0, endRef = 0;
    Vector3 start, end;
    if (!Snap(from, _settings.agentPlacementExtents, startRef, start) || !Snap(to, _settings.destinationExtents, endRef, end))
        return false;
    dtPolyRef* polygons = _scratch->path.data();
    int count = 0;
    const Floats3 startPosition(start);
    float endPosition[3] = {end.x, end.y, end.z};
    if (dtStatusFailed(_query->findPath(static_cast<dtPolyRef>(startRef), static_cast<dtPolyRef>(endRef), startPosition,
                                        endPosition, &_scratch->filter, polygons, &count, kMaxPathPolygons)) ||
        count == 0)
        return false;
    const bool partial = polygons[count - 1] != static_cast<dtPolyRef>(endRef);
    if (partial) _query->closestPointOnPoly(polygons[count - 1], Floats3(end), endPosition, nullptr);
    int corners = 0;
    if (dtStatusFailed(_query->findStraightPath(startPosition, endPosition, polygons, count, _scratch->corners.data(),
                                                nullptr, nullptr, &corners, kMaxCorners)))
        return false;
    path.corners.reserve(static_cast<std::size_t>(corners));
    for (int i = 0; i < corners; ++i) path.corners.push_back(ToVector(&_scratch->corners[static_cast<std::size_t>(i) * 3]));
    path.status = partial ? NavMeshPathStatus::Partial : NavMeshPathStatus::Complete;
    return true;
}

bool NavigationSystem::Raycast(Vector3 from, Vector3 to, NavMeshHit& hit) const {
    hit = NavMeshHit{};
    uint64_t startRef = 0;
    Vector3 start;
    if (!Finite(to) || !Snap(from, _settings.agentPlacementExtents, startRef, start)) return false;
    float t = 0.0f;
    float normal[3] = {0.0f, 0.0f, 0.0f};
    dtPolyRef* visited = _scratch->path.data();
    int count = 0;
    if (dtStatusFailed(_query->raycast(static_cast<dtPolyRef>(startRef), Floats3(start), Floats3(to), &_scratch->filter, &t,
                                       normal, visited, &count, kMaxPathPolygons)) ||
        count == 0)
        return false;
    const bool blocked = t <= 1.0f;
    Vector3 reached = blocked ? Vector3::LerpUnclamped(start, to, t) : to;
    float height = 0.0f;
    if (dtStatusSucceed(_query->getPolyHeight(visited[count - 1], Floats3(reached), &height))) reached.y = height;
    else reached.y = start.y + (to.y - start.y) * std::min(t, 1.0f);
    hit.position = reached;
    hit.distance = Vector3::Distance(start, reached);
    hit.normal = blocked ? ToVector(normal) : Vector3::up();
    hit.hit = blocked;
    return blocked;
}

} // namespace Engine
