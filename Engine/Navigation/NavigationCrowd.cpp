// The crowd's step: the neighbour grid, corners, steering, avoidance, collisions and moves.
#include "Engine/Navigation/NavigationCrowd.h"

#include <DetourCommon.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

// Polygons a corridor holds, as DetourCrowd sizes them.
constexpr int kCorridorPolygons = 256;
// Collision resolution: passes over the neighbours per step, and the share of an overlap each
// pass removes (DetourCrowd's values: most overlaps resolve within the step without jitter).
constexpr int kCollisionPasses = 4;
constexpr float kCollisionResolve = 0.7f;
// Neighbours and wall segments one avoidance sample weighs.
constexpr int kAvoidanceCircles = 6;
constexpr int kAvoidanceSegments = 8;
// A boundary is gathered again once its agent is this share of its query range from where it
// was gathered.
constexpr float kBoundaryRefresh = 0.25f;
// Grid cells per agent at most; a wider spread of agents gets larger cells.
constexpr int kCellsPerAgent = 4;

} // namespace

NavigationCrowd::NavigationCrowd(int capacity, dtNavMeshQuery& query, const dtQueryFilter& filter,
                                 const dtObstacleAvoidanceParams* presets)
    : _query(query), _filter(filter), _avoidance(dtAllocObstacleAvoidanceQuery()) {
    std::copy(presets, presets + kAvoidancePresets, _presets);
    if (_avoidance) _avoidance->init(kAvoidanceCircles, kAvoidanceSegments);
    Grow(capacity);
}

NavigationCrowd::~NavigationCrowd() { dtFreeObstacleAvoidanceQuery(_avoidance); }

void NavigationCrowd::Grow(int capacity) {
    if (capacity > this->capacity()) _agents.resize(static_cast<std::size_t>(capacity));
}

int NavigationCrowd::Add(dtPolyRef ref, const float* position, const CrowdAgentParams& params) {
    for (std::size_t i = 0; i < _agents.size(); ++i) {
        Agent& agent = _agents[i];
        if (agent.active) continue;
        if (!agent.corridor) {
            agent.corridor = std::make_unique<dtPathCorridor>();
            if (!agent.corridor->init(kCorridorPolygons)) return -1;
        }
        std::unique_ptr<dtPathCorridor> corridor = std::move(agent.corridor);
        std::unique_ptr<dtLocalBoundary> boundary = std::move(agent.boundary);
        agent = Agent{};
        agent.corridor = std::move(corridor);
        agent.boundary = std::move(boundary);
        agent.active = true;
        agent.params = params;
        agent.corridor->reset(ref, position);
        dtVcopy(agent.npos, position);
        agent.cornerClock = static_cast<int>(i % kCornerRefreshFrames); // spread the refreshes
        return static_cast<int>(i);
    }
    return -1;
}

void NavigationCrowd::Remove(int index) { agent(index).active = false; }

void NavigationCrowd::SetPath(int index, const float* end, const dtPolyRef* path, int count, bool partial,
                              dtPolyRef targetRef) {
    Agent& a = agent(index);
    a.corridor->setCorridor(end, path, count);
    a.following = true;
    a.partial = partial;
    a.targetRef = targetRef;
    a.pathAge = 0.0f;
    a.cornersDue = true;
}

void NavigationCrowd::ResetTarget(int index) {
    Agent& a = agent(index);
    a.corridor->reset(a.corridor->getFirstPoly(), a.npos);
    a.following = false;
    a.partial = false;
    a.targetRef = 0;
    a.ncorners = 0;
    a.cornersDue = true;
    dtVset(a.dvel, 0.0f, 0.0f, 0.0f);
}

void NavigationCrowd::MoveTo(int index, const float* position) {
    Agent& a = agent(index);
    if (a.corridor->movePosition(position, &_query, &_filter)) dtVcopy(a.npos, a.corridor->getPos());
    if (!a.following) a.corridor->reset(a.corridor->getFirstPoly(), a.npos);
    a.cornersDue = true;
    a.boundaryDue = true;
}

void NavigationCrowd::BuildGrid() {
    float minX = 0.0f, minZ = 0.0f, maxX = 0.0f, maxZ = 0.0f, range = 0.0f;
    bool first = true;
    for (int i : _active) {
        const Agent& a = agent(i);
        if (first) {
            minX = maxX = a.npos[0];
            minZ = maxZ = a.npos[2];
            first = false;
        }
        minX = std::min(minX, a.npos[0]);
        maxX = std::max(maxX, a.npos[0]);
        minZ = std::min(minZ, a.npos[2]);
        maxZ = std::max(maxZ, a.npos[2]);
        range = std::max(range, a.params.collisionQueryRange);
    }
    // Cells as wide as the widest query, so that a query spans at most 3 × 3 of them.
    _cellSize = std::max(range, 0.01f);
    const double cellsWanted = static_cast<double>(kCellsPerAgent) * static_cast<double>(_active.size()) + 64.0;
    const double area = static_cast<double>(maxX - minX + _cellSize) * static_cast<double>(maxZ - minZ + _cellSize);
    if (area / (static_cast<double>(_cellSize) * _cellSize) > cellsWanted)
        _cellSize = static_cast<float>(std::sqrt(area / cellsWanted));
    _gridMinX = minX;
    _gridMinZ = minZ;
    _gridWidth = static_cast<int>((maxX - minX) / _cellSize) + 1;
    _gridDepth = static_cast<int>((maxZ - minZ) / _cellSize) + 1;

    // One counting sort of the agents by cell.
    _cellStart.assign(static_cast<std::size_t>(_gridWidth * _gridDepth + 1), 0);
    _cellOf.resize(_active.size());
    for (std::size_t k = 0; k < _active.size(); ++k) {
        const Agent& a = agent(_active[k]);
        const int cx = std::min(static_cast<int>((a.npos[0] - minX) / _cellSize), _gridWidth - 1);
        const int cz = std::min(static_cast<int>((a.npos[2] - minZ) / _cellSize), _gridDepth - 1);
        _cellOf[k] = cz * _gridWidth + cx;
        ++_cellStart[static_cast<std::size_t>(_cellOf[k]) + 1];
    }
    for (std::size_t c = 1; c < _cellStart.size(); ++c) _cellStart[c] += _cellStart[c - 1];
    _entries.resize(_active.size());
    _cellFill.assign(_cellStart.begin(), _cellStart.end() - 1);
    for (std::size_t k = 0; k < _active.size(); ++k) {
        const Agent& a = agent(_active[k]);
        const int slot = _cellFill[static_cast<std::size_t>(_cellOf[k])]++;
        _entries[static_cast<std::size_t>(slot)] = {a.npos[0], a.npos[1], a.npos[2], _active[k]};
    }
}

void NavigationCrowd::FindNeighbours(Agent& a, int self) const {
    a.nneis = 0;
    const float range = a.params.collisionQueryRange;
    const float rangeSqr = range * range;
    const float height = a.params.height;
    auto cell = [this](float v, float origin, int cells) {
        return std::clamp(static_cast<int>(std::floor((v - origin) / _cellSize)), 0, cells - 1);
    };
    const int x0 = cell(a.npos[0] - range, _gridMinX, _gridWidth), x1 = cell(a.npos[0] + range, _gridMinX, _gridWidth);
    const int z0 = cell(a.npos[2] - range, _gridMinZ, _gridDepth), z1 = cell(a.npos[2] + range, _gridMinZ, _gridDepth);
    for (int z = z0; z <= z1; ++z) {
        const int row = z * _gridWidth;
        const GridEntry* begin = _entries.data() + _cellStart[static_cast<std::size_t>(row + x0)];
        const GridEntry* end = _entries.data() + _cellStart[static_cast<std::size_t>(row + x1 + 1)];
        for (const GridEntry* e = begin; e != end; ++e) { // the cells of a row are adjacent
            if (e->index == self) continue;
            const float dy = a.npos[1] - e->y;
            if (dy >= height || dy <= -height) continue;
            const float dx = a.npos[0] - e->x, dz = a.npos[2] - e->z;
            const float distSqr = dx * dx + dz * dz;
            if (distSqr > rangeSqr) continue;
            // Kept sorted, nearest first; ties keep the lower index first.
            int at = a.nneis;
            while (at > 0 && (a.neis[at - 1].distanceSqr > distSqr ||
                              (a.neis[at - 1].distanceSqr == distSqr && a.neis[at - 1].index > e->index)))
                --at;
            if (at >= kMaxNeighbours) continue;
            const int last = std::min(a.nneis, kMaxNeighbours - 1);
            for (int k = last; k > at; --k) a.neis[k] = a.neis[k - 1];
            a.neis[at] = {e->index, distSqr};
            a.nneis = std::min(a.nneis + 1, kMaxNeighbours);
        }
    }
}

void NavigationCrowd::RefreshCorners(Agent& a) {
    bool due = a.cornersDue || ++a.cornerClock >= kCornerRefreshFrames;
    // Near a corner that is not the end, the one after it is needed.
    if (!due && a.ncorners > 0 && !(a.cornerFlags[0] & DT_STRAIGHTPATH_END))
        due = dtVdist2DSqr(a.npos, a.cornerVerts) < a.params.radius * a.params.radius;
    if (!due) return;
    a.cornersDue = false;
    a.cornerClock = 0;
    dtPathCorridor& corridor = *a.corridor;
    a.ncorners = corridor.findCorners(a.cornerVerts, a.cornerFlags, a.cornerPolys, kMaxCorners, &_query, &_filter);
    if ((a.params.updateFlags & kCrowdOptimizeVisibility) && a.ncorners > 0) {
        // A corner after the next one in sight: the corridor takes the shortcut.
        const int before = corridor.getPathCount();
        corridor.optimizePathVisibility(&a.cornerVerts[std::min(1, a.ncorners - 1) * 3], a.params.pathOptimizationRange,
                                        &_query, &_filter);
        if (corridor.getPathCount() != before)
            a.ncorners = corridor.findCorners(a.cornerVerts, a.cornerFlags, a.cornerPolys, kMaxCorners, &_query, &_filter);
    }
}

void NavigationCrowd::Steer(Agent& a) const {
    float dvel[3] = {0.0f, 0.0f, 0.0f};
    a.desiredSpeed = a.params.maxSpeed;
    if (a.ncorners > 0 && a.desiredSpeed > 0.0f) {
        float dir[3];
        const float* p0 = a.cornerVerts;
        if (a.params.updateFlags & kCrowdAnticipateTurns) {
            // Toward the next corner, bent toward the one after it as the agent nears the first.
            const float* p1 = &a.cornerVerts[std::min(1, a.ncorners - 1) * 3];
            float dir0[3], dir1[3];
            dtVsub(dir0, p0, a.npos);
            dtVsub(dir1, p1, a.npos);
            dir0[1] = dir1[1] = 0.0f;
            const float len0 = dtVlen(dir0), len1 = dtVlen(dir1);
            if (len1 > 0.001f) dtVscale(dir1, dir1, 1.0f / len1);
            dtVset(dir, dir0[0] - dir1[0] * len0 * 0.5f, 0.0f, dir0[2] - dir1[2] * len0 * 0.5f);
        } else {
            dtVsub(dir, p0, a.npos);
            dir[1] = 0.0f;
        }
        if (dtVlenSqr(dir) > 1e-12f) {
            dtVnormalize(dir);
            dtVscale(dvel, dir, a.desiredSpeed);
        }
    }
    if ((a.params.updateFlags & kCrowdSeparation) && a.params.separationWeight > 0.0f) {
        const float range = a.params.collisionQueryRange;
        const float invRange = 1.0f / range;
        float disp[3] = {0.0f, 0.0f, 0.0f};
        float weights = 0.0f;
        for (int k = 0; k < a.nneis; ++k) {
            const Agent& other = agent(a.neis[k].index);
            float diff[3];
            dtVsub(diff, a.npos, other.npos);
            diff[1] = 0.0f;
            const float distSqr = dtVlenSqr(diff);
            if (distSqr < 0.00001f || distSqr > range * range) continue;
            const float dist = std::sqrt(distSqr);
            const float weight = a.params.separationWeight * (1.0f - dtSqr(dist * invRange));
            dtVmad(disp, disp, diff, weight / dist);
            weights += 1.0f;
        }
        if (weights > 0.0001f) {
            dtVmad(dvel, dvel, disp, 1.0f / weights);
            // No faster than the agent wants to go.
            const float speedSqr = dtVlenSqr(dvel), desiredSqr = dtSqr(a.desiredSpeed);
            if (speedSqr > desiredSqr) dtVscale(dvel, dvel, desiredSqr > 0.0f ? desiredSqr / speedSqr : 0.0f);
        }
    }
    dtVcopy(a.dvel, dvel);
}

void NavigationCrowd::Avoid(Agent& a) {
    if (!_avoidance || !(a.params.updateFlags & kCrowdAvoidance)) {
        dtVcopy(a.nvel, a.dvel);
        return;
    }
    const float range = a.params.collisionQueryRange;
    if (!a.boundary) a.boundary = std::make_unique<dtLocalBoundary>();
    if (a.boundaryDue || dtVdist2DSqr(a.npos, a.boundary->getCenter()) > dtSqr(range * kBoundaryRefresh)) {
        a.boundary->update(a.corridor->getFirstPoly(), a.npos, range, &_query, &_filter);
        a.boundaryDue = false;
    }
    _avoidance->reset();
    for (int k = 0; k < a.nneis; ++k) {
        const Agent& other = agent(a.neis[k].index);
        _avoidance->addCircle(other.npos, other.params.radius, other.vel, other.dvel);
    }
    for (int k = 0; k < a.boundary->getSegmentCount(); ++k) {
        const float* s = a.boundary->getSegment(k);
        if (dtTriArea2D(a.npos, s, s + 3) < 0.0f) continue; // facing away
        _avoidance->addSegment(s, s + 3);
    }
    const int preset = std::clamp(a.params.avoidancePreset, 0, kAvoidancePresets - 1);
    _avoidance->sampleVelocityAdaptive(a.npos, a.params.radius, a.desiredSpeed, a.vel, a.dvel, a.nvel, &_presets[preset],
                                       nullptr);
}

void NavigationCrowd::Update(float deltaTime) {
    _active.clear();
    for (std::size_t i = 0; i < _agents.size(); ++i)
        if (_agents[i].active) _active.push_back(static_cast<int>(i));
    if (_active.empty()) return;

    BuildGrid();
    for (int i : _active) FindNeighbours(agent(i), i);
    for (int i : _active) {
        Agent& a = agent(i);
        a.pathAge += deltaTime;
        if (a.following) RefreshCorners(a);
    }
    for (int i : _active) Steer(agent(i));
    for (int i : _active) Avoid(agent(i));

    // Integrate: the velocity turns toward the chosen one within the acceleration.
    for (int i : _active) {
        Agent& a = agent(i);
        float dv[3];
        dtVsub(dv, a.nvel, a.vel);
        const float ds = dtVlen(dv);
        const float maxDelta = a.params.maxAcceleration * deltaTime;
        if (ds > maxDelta) dtVscale(dv, dv, maxDelta / ds);
        dtVadd(a.vel, a.vel, dv);
        if (dtVlen(a.vel) > 0.0001f) dtVmad(a.npos, a.npos, a.vel, deltaTime);
        else dtVset(a.vel, 0.0f, 0.0f, 0.0f);
    }

    // Overlapping agents push each other apart, each taking half.
    for (int pass = 0; pass < kCollisionPasses; ++pass) {
        for (int i : _active) {
            Agent& a = agent(i);
            dtVset(a.disp, 0.0f, 0.0f, 0.0f);
            float weights = 0.0f;
            for (int k = 0; k < a.nneis; ++k) {
                const int j = a.neis[k].index;
                const Agent& other = agent(j);
                float diff[3];
                dtVsub(diff, a.npos, other.npos);
                diff[1] = 0.0f;
                const float reach = a.params.radius + other.params.radius;
                float dist = dtVlenSqr(diff);
                if (dist > reach * reach) continue;
                dist = std::sqrt(dist);
                float push = reach - dist;
                if (dist < 0.0001f) {
                    // On top of each other: diverging sideways by index.
                    if (i > j) dtVset(diff, -a.dvel[2], 0.0f, a.dvel[0]);
                    else dtVset(diff, a.dvel[2], 0.0f, -a.dvel[0]);
                    push = 0.01f;
                } else {
                    push = (1.0f / dist) * (push * 0.5f) * kCollisionResolve;
                }
                dtVmad(a.disp, a.disp, diff, push);
                weights += 1.0f;
            }
            if (weights > 0.0001f) dtVscale(a.disp, a.disp, 1.0f / weights);
        }
        for (int i : _active) {
            Agent& a = agent(i);
            dtVadd(a.npos, a.npos, a.disp);
        }
    }

    // Along the mesh: walls and edges stop the move; the corridor's start follows.
    for (int i : _active) {
        Agent& a = agent(i);
        const float* at = a.corridor->getPos();
        if (a.npos[0] == at[0] && a.npos[2] == at[2]) {
            a.npos[1] = at[1];
            continue; // nothing moved it
        }
        a.corridor->movePosition(a.npos, &_query, &_filter);
        dtVcopy(a.npos, a.corridor->getPos());
        if (!a.following) a.corridor->reset(a.corridor->getFirstPoly(), a.npos);
    }
}

} // namespace Engine
