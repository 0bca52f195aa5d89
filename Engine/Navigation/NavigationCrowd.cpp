// The crowd's step: the neighbour grid, corners, steering, avoidance, collisions and moves.
#include "Engine/Navigation/NavigationCrowd.h"

#include <DetourCommon.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <limits>

namespace Engine {
namespace {

// Polygons a corridor holds, as DetourCrowd sizes them.
constexpr int kCorridorPolygons = 256;
// Collision resolution: passes over the neighbours per step, and the share of an overlap each
// pass removes (DetourCrowd's values: most overlaps resolve within the step without jitter).
constexpr int kCollisionPasses = 4;
constexpr float kCollisionResolve = 0.7f;
// Neighbours one avoidance sample weighs.
constexpr int kAvoidanceCircles = 6;
// An agent that neither wants to nor does move faster than this (units/s), and is not held,
// stands: others walk into it rather than around it, and collisions push it aside, so that an
// agent can reach a place among standing ones (avoiding them, it would circle the gap).
constexpr float kStandingSpeed = 0.5f;
// Grid cells per agent at most; a wider spread of agents gets larger cells.
constexpr int kCellsPerAgent = 4;
// Grid cells are this share of the widest query range: a query reads at most 5 × 5 cells, about
// 2.5² range² of agents (3² with cells a range wide), for one more row per query.
constexpr float kCellShare = 0.5f;
// An agent this share of its radius off the line toward its first corner searches its corners
// again at the next refresh.
constexpr float kOffLineShare = 0.25f;

} // namespace

NavigationCrowd::NavigationCrowd(int capacity, dtNavMeshQuery& query, const dtQueryFilter& filter,
                                 const dtObstacleAvoidanceParams* presets)
    : _query(query), _mesh(*query.getAttachedNavMesh()), _filter(filter), _avoidance(dtAllocObstacleAvoidanceQuery()) {
    std::copy(presets, presets + kAvoidancePresets, _presets);
    _levelHeights.resize(static_cast<std::size_t>(_mesh.getMaxTiles()));
    for (int t = 0; t < _mesh.getMaxTiles(); ++t) {
        const dtMeshTile* tile = _mesh.getTile(t);
        if (!tile || !tile->header) continue;
        std::vector<float>& heights = _levelHeights[static_cast<std::size_t>(t)];
        heights.assign(static_cast<std::size_t>(tile->header->polyCount), std::numeric_limits<float>::quiet_NaN());
        for (int p = 0; p < tile->header->polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            if (poly.getType() != DT_POLYTYPE_GROUND || poly.vertCount == 0) continue;
            const float y = tile->verts[poly.verts[0] * 3 + 1];
            bool level = true;
            for (int v = 1; v < poly.vertCount && level; ++v) level = tile->verts[poly.verts[v] * 3 + 1] == y;
            if (tile->detailMeshes) {
                const dtPolyDetail& detail = tile->detailMeshes[p];
                for (int v = 0; v < detail.vertCount && level; ++v)
                    level = tile->detailVerts[(detail.vertBase + static_cast<unsigned>(v)) * 3 + 1] == y;
            }
            if (level) heights[static_cast<std::size_t>(p)] = y;
        }
    }
    if (_avoidance) _avoidance->init(kAvoidanceCircles, 1);
    Grow(capacity);
}

NavigationCrowd::~NavigationCrowd() { dtFreeObstacleAvoidanceQuery(_avoidance); }

void NavigationCrowd::Grow(int capacity) {
    if (capacity > this->capacity()) _agents.resize(static_cast<std::size_t>(capacity));
}

int NavigationCrowd::Add(dtPolyRef ref, const float* position, const CrowdAgentParams& params) {
    for (std::size_t i = _firstFree; i < _agents.size(); ++i) {
        Agent& agent = _agents[i];
        if (agent.active) continue;
        if (!agent.corridor) {
            agent.corridor = std::make_unique<dtPathCorridor>();
            if (!agent.corridor->init(kCorridorPolygons)) return -1;
        }
        std::unique_ptr<dtPathCorridor> corridor = std::move(agent.corridor);
        agent = Agent{};
        agent.corridor = std::move(corridor);
        agent.active = true;
        agent.params = params;
        agent.corridor->reset(ref, position);
        Mirror(agent);
        dtVcopy(agent.npos, position);
        agent.cornerClock = static_cast<int>(i % kCornerRefreshFrames); // spread the refreshes
        _firstFree = i + 1;
        return static_cast<int>(i);
    }
    _firstFree = _agents.size();
    return -1;
}

void NavigationCrowd::Remove(int index) {
    agent(index).active = false;
    _firstFree = std::min(_firstFree, static_cast<std::size_t>(index));
}

bool NavigationCrowd::OnPolygon(dtPolyRef ref, const float* position, float& height) const {
    unsigned int salt = 0, tileIndex = 0, polyIndex = 0;
    _mesh.decodePolyId(ref, salt, tileIndex, polyIndex);
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (dtStatusFailed(_mesh.getTileAndPolyByRef(ref, &tile, &poly)) || poly->getType() != DT_POLYTYPE_GROUND) return false;
    float verts[DT_VERTS_PER_POLYGON * 3];
    for (int v = 0; v < poly->vertCount; ++v) dtVcopy(&verts[v * 3], &tile->verts[poly->verts[v] * 3]);
    if (!dtPointInPolygon(position, verts, poly->vertCount)) return false;
    const float level = _levelHeights[tileIndex][polyIndex];
    if (!std::isnan(level)) {
        height = level;
        return true;
    }
    return dtStatusSucceed(_query.getPolyHeight(ref, position, &height));
}

bool NavigationCrowd::StandsOn(dtPolyRef ref, const float* position, float maxRise, float* onMesh) const {
    float height = 0.0f;
    if (!ref || !OnPolygon(ref, position, height)) return false;
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (dtStatusFailed(_mesh.getTileAndPolyByRef(ref, &tile, &poly))) return false;
    if (!(std::fabs(position[1] - height) <= std::min(maxRise, tile->header->walkableClimb))) return false;
    dtVset(onMesh, position[0], height, position[2]);
    return true;
}

void NavigationCrowd::CatchUp(Agent& a) {
    if (!a.corridorBehind) return;
    a.corridorBehind = false;
    a.corridor->movePosition(a.npos, &_query, &_filter); // within its first polygon: no wall between
    dtVcopy(a.npos, a.corridor->getPos());
    Mirror(a);
}

void NavigationCrowd::Mirror(Agent& a) {
    const dtPathCorridor& corridor = *a.corridor;
    a.firstPoly = corridor.getFirstPoly();
    a.lastPoly = corridor.getLastPoly();
    a.pathCount = corridor.getPathCount();
    dtVcopy(a.end, corridor.getTarget());
}

void NavigationCrowd::SetPath(int index, const float* end, const dtPolyRef* path, int count, bool partial,
                              dtPolyRef targetRef) {
    Agent& a = agent(index);
    CatchUp(a);
    a.corridor->setCorridor(end, path, count);
    Mirror(a);
    a.following = true;
    a.partial = partial;
    a.targetRef = targetRef;
    a.pathAge = 0.0f;
    a.cornersDue = true;
}

void NavigationCrowd::ResetTarget(int index) {
    Agent& a = agent(index);
    a.corridorBehind = false;
    a.corridor->reset(a.firstPoly, a.npos);
    Mirror(a);
    a.following = false;
    a.partial = false;
    a.targetRef = 0;
    a.ncorners = 0;
    a.cornersDue = true;
    dtVset(a.dvel, 0.0f, 0.0f, 0.0f);
}

void NavigationCrowd::MoveTo(int index, const float* position) {
    Agent& a = agent(index);
    CatchUp(a);
    if (a.corridor->movePosition(position, &_query, &_filter)) dtVcopy(a.npos, a.corridor->getPos());
    if (!a.following) a.corridor->reset(a.corridor->getFirstPoly(), a.npos);
    Mirror(a);
    a.cornersDue = true;
}

void NavigationCrowd::BuildGrid() {
    float minX = _bodies[0].x, minZ = _bodies[0].z, maxX = minX, maxZ = minZ, range = 0.0f;
    for (std::size_t k = 0; k < _active.size(); ++k) {
        const Body& b = _bodies[k];
        minX = std::min(minX, b.x);
        maxX = std::max(maxX, b.x);
        minZ = std::min(minZ, b.z);
        maxZ = std::max(maxZ, b.z);
        range = std::max(range, agent(_active[k]).params.collisionQueryRange);
    }
    _cellSize = std::max(range * kCellShare, 0.01f);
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
        const Body& b = _bodies[k];
        const int cx = std::min(static_cast<int>((b.x - minX) / _cellSize), _gridWidth - 1);
        const int cz = std::min(static_cast<int>((b.z - minZ) / _cellSize), _gridDepth - 1);
        _cellOf[k] = cz * _gridWidth + cx;
        ++_cellStart[static_cast<std::size_t>(_cellOf[k]) + 1];
    }
    for (std::size_t c = 1; c < _cellStart.size(); ++c) _cellStart[c] += _cellStart[c - 1];
    _entries.resize(_active.size());
    _cellFill.assign(_cellStart.begin(), _cellStart.end() - 1);
    for (std::size_t k = 0; k < _active.size(); ++k) {
        const Body& b = _bodies[k];
        const int slot = _cellFill[static_cast<std::size_t>(_cellOf[k])]++;
        _entries[static_cast<std::size_t>(slot)] = {b.x, b.y, b.z, static_cast<int>(k)};
    }
}

void NavigationCrowd::FindNeighbours(Agent& a, int self) {
    const float range = a.params.collisionQueryRange;
    const float rangeSqr = range * range;
    const float height = a.params.height;
    auto cell = [this](float v, float origin, int cells) {
        return std::clamp(static_cast<int>(std::floor((v - origin) / _cellSize)), 0, cells - 1);
    };
    const int x0 = cell(a.npos[0] - range, _gridMinX, _gridWidth), x1 = cell(a.npos[0] + range, _gridMinX, _gridWidth);
    const int z0 = cell(a.npos[2] - range, _gridMinZ, _gridDepth), z1 = cell(a.npos[2] + range, _gridMinZ, _gridDepth);
    // Everyone in range first, without a branch per agent looked at (which one passes is a coin
    // toss in a crowd), then the nearest of them. Each is kept as one integer that orders as
    // "nearer, and on a tie the lower index": a distance's bits, as it is never negative, above
    // the index.
    _candidates.resize(_entries.size() + 1);
    uint64_t* found = _candidates.data();
    std::size_t count = 0;
    for (int z = z0; z <= z1; ++z) {
        const int row = z * _gridWidth;
        const GridEntry* begin = _entries.data() + _cellStart[static_cast<std::size_t>(row + x0)];
        const GridEntry* end = _entries.data() + _cellStart[static_cast<std::size_t>(row + x1 + 1)];
        for (const GridEntry* e = begin; e != end; ++e) { // the cells of a row are adjacent
            const float dx = a.npos[0] - e->x, dy = a.npos[1] - e->y, dz = a.npos[2] - e->z;
            const float distSqr = dx * dx + dz * dz;
            found[count] = (static_cast<uint64_t>(std::bit_cast<uint32_t>(distSqr)) << 32) | static_cast<uint32_t>(e->index);
            count += static_cast<std::size_t>((distSqr <= rangeSqr) & (dy < height) & (dy > -height) & (e->index != self));
        }
    }
    // The nearest kMaxNeighbours, nearest first: each one found passes down the sorted list,
    // swapping places with every one farther (minimum and maximum, no branch: a query finds a
    // dozen or so, in no order).
    uint64_t nearest[kMaxNeighbours];
    std::fill_n(nearest, kMaxNeighbours, std::numeric_limits<uint64_t>::max());
    for (std::size_t c = 0; c < count; ++c) {
        uint64_t key = found[c];
        for (uint64_t& kept : nearest) {
            // By masks: a compiler turns std::min and std::max into branches here.
            const uint64_t swap = uint64_t{0} - static_cast<uint64_t>(key < kept); // all ones: key is nearer
            const uint64_t difference = (key ^ kept) & swap;
            kept ^= difference;
            key ^= difference;
        }
    }
    const int kept = static_cast<int>(std::min(count, static_cast<std::size_t>(kMaxNeighbours)));
    for (int n = 0; n < kept; ++n)
        a.neis[n] = {static_cast<int>(nearest[n] & 0xFFFFFFFFu), std::bit_cast<float>(static_cast<uint32_t>(nearest[n] >> 32))};
    a.nneis = kept;
}

void NavigationCrowd::RefreshCorners(Agent& a) {
    bool due = a.cornersDue;
    const float radiusSqr = a.params.radius * a.params.radius;
    // Near a corner that is not the end, the one after it is needed.
    if (!due && a.ncorners > 0 && !(a.cornerFlags[0] & DT_STRAIGHTPATH_END))
        due = dtVdist2DSqr(a.npos, a.cornerVerts) < radiusSqr;
    // Every few frames, if pushed off the straight line toward the first corner (or with none
    // left): from a point on that line the taut path, and so every corner, is the same.
    if (!due && ++a.cornerClock >= kCornerRefreshFrames) {
        a.cornerClock = 0;
        float along = 0.0f;
        due = a.ncorners == 0 ||
              dtDistancePtSegSqr2D(a.npos, a.cornersFrom, a.cornerVerts, along) > kOffLineShare * kOffLineShare * radiusSqr;
    }
    if (!due) return;
    a.cornersDue = false;
    a.cornerClock = 0;
    CatchUp(a);
    dtVcopy(a.cornersFrom, a.npos);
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
    Mirror(a);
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
            const Body& other = _bodies[static_cast<std::size_t>(a.neis[k].index)];
            float diff[3] = {a.npos[0] - other.x, 0.0f, a.npos[2] - other.z};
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

bool NavigationCrowd::Standing(const Agent& a) {
    return !a.params.held && a.params.maxSpeed <= kStandingSpeed && dtVlenSqr(a.vel) <= kStandingSpeed * kStandingSpeed;
}

void NavigationCrowd::Avoid(Agent& a) {
    dtVcopy(a.nvel, a.dvel);
    if (!_avoidance || !(a.params.updateFlags & kCrowdAvoidance) || a.nneis == 0) return;
    // Sampling only pays where some neighbour, keeping its velocity, would come within touching
    // of this agent going its desired way before the avoidance horizon; otherwise it would choose
    // the desired velocity (marching ranks, agents walking apart).
    const int preset = std::clamp(a.params.avoidancePreset, 0, kAvoidancePresets - 1);
    const float horizon = _presets[preset].horizTime;
    bool threat = false;
    for (int k = 0; k < a.nneis && !threat; ++k) {
        const Agent& other = agent(_active[static_cast<std::size_t>(a.neis[k].index)]);
        if (Standing(other)) continue;
        float offset[3], closing[3];
        dtVsub(offset, other.npos, a.npos);
        dtVsub(closing, other.vel, a.dvel);
        offset[1] = closing[1] = 0.0f;
        const float reach = a.params.radius + other.params.radius;
        const float speedSqr = dtVlenSqr(closing);
        float t = speedSqr > 1e-8f ? -dtVdot(offset, closing) / speedSqr : 0.0f;
        t = std::clamp(t, 0.0f, horizon);
        float nearest[3];
        dtVmad(nearest, offset, closing, t);
        threat = dtVlenSqr(nearest) < reach * reach;
    }
    if (!threat) {
        a.avoidHeld = false;
        return;
    }
    // Sampling is every other frame: in between, the last choice holds, turned and scaled with
    // the desired velocity (which the acceleration lets change but little in a frame).
    const float desired = dtVlen(a.dvel);
    if (a.avoidHeld && desired > 1e-4f) {
        const float ux = a.dvel[0] / desired, uz = a.dvel[2] / desired;
        dtVset(a.nvel, (a.avoidAlong * ux - a.avoidSide * uz) * desired, 0.0f, (a.avoidAlong * uz + a.avoidSide * ux) * desired);
        a.avoidHeld = false;
        return;
    }
    // Walls are left out: the mesh already keeps a radius from them, moving along it stops at
    // them and corridors bend at their corners; the agents are what the samples avoid.
    _avoidance->reset();
    for (int k = 0; k < a.nneis; ++k) {
        const Agent& other = agent(_active[static_cast<std::size_t>(a.neis[k].index)]);
        if (Standing(other)) continue;
        _avoidance->addCircle(other.npos, other.params.radius, other.vel, other.dvel);
    }
    _avoidance->sampleVelocityAdaptive(a.npos, a.params.radius, a.desiredSpeed, a.vel, a.dvel, a.nvel, &_presets[preset],
                                       nullptr);
    a.avoidHeld = desired > 1e-4f;
    if (a.avoidHeld) {
        // The choice in the frame of the desired velocity: along it and to its left.
        const float ux = a.dvel[0] / desired, uz = a.dvel[2] / desired;
        a.avoidAlong = (a.nvel[0] * ux + a.nvel[2] * uz) / desired;
        a.avoidSide = (a.nvel[2] * ux - a.nvel[0] * uz) / desired;
    }
}

void NavigationCrowd::Update(float deltaTime) {
    _active.clear();
    _bodies.clear();
    for (std::size_t i = 0; i < _agents.size(); ++i) {
        const Agent& a = _agents[i];
        if (!a.active) continue;
        _active.push_back(static_cast<int>(i));
        _bodies.push_back({a.npos[0], a.npos[1], a.npos[2], a.params.radius});
    }
    if (_active.empty()) return;
    const std::size_t count = _active.size();

    BuildGrid();
    // The neighbours also packed by agent for the collision passes.
    _contacts.resize(count * kMaxNeighbours);
    _contactCount.resize(count);
    for (std::size_t k = 0; k < count; ++k) {
        Agent& a = agent(_active[k]);
        FindNeighbours(a, static_cast<int>(k));
        _contactCount[k] = a.nneis;
        for (int n = 0; n < a.nneis; ++n) _contacts[k * kMaxNeighbours + static_cast<std::size_t>(n)] = a.neis[n].index;
    }
    for (int i : _active) {
        Agent& a = agent(i);
        a.pathAge += deltaTime;
        if (a.following) RefreshCorners(a);
        Steer(a); // its own corners, and where the others stood at the start of the step
    }
    for (int i : _active) Avoid(agent(i)); // after every Steer: it weighs the others' desired velocities

    // Integrate: the velocity turns toward the chosen one within the acceleration.
    for (std::size_t k = 0; k < count; ++k) {
        Agent& a = agent(_active[k]);
        float dv[3];
        dtVsub(dv, a.nvel, a.vel);
        const float ds = dtVlen(dv);
        const float maxDelta = a.params.maxAcceleration * deltaTime;
        if (ds > maxDelta) dtVscale(dv, dv, maxDelta / ds);
        dtVadd(a.vel, a.vel, dv);
        if (dtVlen(a.vel) > 0.0001f) dtVmad(a.npos, a.npos, a.vel, deltaTime);
        else dtVset(a.vel, 0.0f, 0.0f, 0.0f);
        _bodies[k].x = a.npos[0];
        _bodies[k].z = a.npos[2];
    }

    // Overlapping agents push each other apart, each taking half, on the packed bodies.
    _pushes.resize(count);
    for (int pass = 0; pass < kCollisionPasses; ++pass) {
        for (std::size_t k = 0; k < count; ++k) {
            const Body& body = _bodies[k];
            const int* contacts = &_contacts[k * kMaxNeighbours];
            float pushX = 0.0f, pushZ = 0.0f, weights = 0.0f;
            for (int n = 0; n < _contactCount[k]; ++n) {
                const auto j = static_cast<std::size_t>(contacts[n]);
                const Body& other = _bodies[j];
                float dx = body.x - other.x, dz = body.z - other.z;
                const float reach = body.radius + other.radius;
                const float distSqr = dx * dx + dz * dz;
                if (distSqr < 0.0001f * 0.0001f) {
                    // On top of each other: diverging sideways by index.
                    const Agent& a = agent(_active[k]);
                    pushX += (k > j ? -a.dvel[2] : a.dvel[2]) * 0.01f;
                    pushZ += (k > j ? a.dvel[0] : -a.dvel[0]) * 0.01f;
                    weights += 1.0f;
                    continue;
                }
                // Whether they touch is a coin toss in a crowd: no branch on it. The push is scaled by
                // 0 or 1, as the compiler makes a branch of a select here; those apart push ±0, which
                // changes no sum.
                const float touching = static_cast<float>(distSqr <= reach * reach);
                const float dist = std::sqrt(distSqr);
                const float push = (1.0f / dist) * ((reach - dist) * 0.5f) * kCollisionResolve * touching;
                pushX += dx * push;
                pushZ += dz * push;
                weights += touching;
            }
            if (weights > 0.0001f) {
                pushX /= weights;
                pushZ /= weights;
            }
            _pushes[k] = {pushX, pushZ};
        }
        for (std::size_t k = 0; k < count; ++k) {
            _bodies[k].x += _pushes[k].x;
            _bodies[k].z += _pushes[k].z;
        }
    }

    // Along the mesh: walls and edges stop the move; the corridor's start follows.
    for (std::size_t k = 0; k < count; ++k) {
        Agent& a = agent(_active[k]);
        a.npos[0] = _bodies[k].x;
        a.npos[2] = _bodies[k].z;
        // Still within the corridor's first polygon (most moves of a frame are): nothing on the
        // way, the corridor is unchanged and catches up when it is next read.
        float height = a.npos[1];
        if (OnPolygon(a.firstPoly, a.npos, height)) {
            a.npos[1] = height;
            a.corridorBehind = true;
            continue;
        }
        a.corridor->movePosition(a.npos, &_query, &_filter); // from where it caught up last, in that polygon
        a.corridorBehind = false;
        dtVcopy(a.npos, a.corridor->getPos());
        if (!a.following) a.corridor->reset(a.corridor->getFirstPoly(), a.npos);
        Mirror(a);
    }
}

} // namespace Engine
