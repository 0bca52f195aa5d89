// The Recast pipeline from triangles to a Detour navigation mesh.
#include "Engine/Navigation/NavMeshBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <cmath>
#include <memory>

#include "Engine/Navigation/NavMeshBuildSettings.h"
#include "Engine/Navigation/NavMeshData.h"
#include "Engine/Navigation/NavMeshGeometry.h"

namespace Engine {
namespace {

// Columns in the voxel grid beyond which a build is refused rather than attempted: the grid
// alone takes 8 bytes a column before any geometry (4096 × 4096 columns is 128 MB).
constexpr long long kMaxColumns = 4096LL * 4096LL;
// Recast stores span heights in 13 bits.
constexpr float kMaxHeightCells = 8000.0f;
// Polygon flag every walkable polygon carries; Detour's default filter needs a non-zero flag.
constexpr unsigned short kWalkableFlag = 1;

// Keeps Recast's first error message, which names the step that failed.
class BuildContext : public rcContext {
public:
    // True switches Recast's logging on; with it off, doLog would not be called and firstError
    // would stay empty.
    BuildContext() : rcContext(true) {}
    const std::string& firstError() const { return _firstError; }

protected:
    void doLog(const rcLogCategory category, const char* message, const int length) override {
        // Warnings and progress messages are skipped, and once an error is held, later ones no
        // longer replace it.
        if (category == RC_LOG_ERROR && _firstError.empty()) _firstError.assign(message, static_cast<std::size_t>(length));
    }

private:
    std::string _firstError;
};

// One overload for each Recast type, so RecastPtr picks the matching free function from the
// pointer's type. An early return from Build thereby frees every intermediate result made so far.
struct RecastDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T> using RecastPtr = std::unique_ptr<T, RecastDeleter>;

// A count of cells for Recast's int parameters; huge settings mean "no limit".
int Cells(float value) { return static_cast<int>(std::min(value, 1.0e9f)); }

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Voxelises an upright prism column by column. A walkable one fills the columns whose centre
// lies inside its footprint, so it never overhangs a ledge; an obstacle fills every column it
// touches, so that a wall thinner than a cell still blocks.
bool RasterizePrism(rcContext& context, rcHeightfield& field, const NavMeshGeometry::Prism& prism, int mergeThreshold) {
    const std::vector<Vector2>& polygon = prism.footprint;
    const bool obstacle = prism.area == NavMeshArea::Obstacle;
    const float cs = field.cs;
    // A footprint point holds world x in x and world z in y, so p.y is a depth here and not a
    // height. Reading polygon[0] needs a non-empty footprint; NavMeshGeometry stores only those
    // with at least three points.
    float minZ = polygon[0].y, maxZ = polygon[0].y;
    for (Vector2 p : polygon) {
        minZ = std::min(minZ, p.y);
        maxZ = std::max(maxZ, p.y);
    }
    // Rows are clamped to the grid. With cells of 0.25 and the grid starting at 0, a footprint
    // from z = 1 to z = 2 gives rows 4 to 8. Row 8 is only touched at its edge: an obstacle fills
    // it, a walkable prism does not, as the row's centre at 2.125 lies outside.
    const int firstRow = std::max(0, static_cast<int>(std::floor((minZ - field.bmin[2]) / cs)));
    const int lastRow = std::min(field.height - 1, static_cast<int>(std::floor((maxZ - field.bmin[2]) / cs)));
    // Heights round outward, and a span is at least one cell thick, so a level plane with minY
    // equal to maxY still leaves a surface: at height 1 with cells of 0.5 it spans 2 to 3. Capping
    // spanMin one below the maximum keeps the lower bound of the next clamp from passing its upper
    // bound.
    const int spanMin = std::clamp(static_cast<int>(std::floor((prism.minY - field.bmin[1]) / field.ch)), 0, RC_SPAN_MAX_HEIGHT - 1);
    const int spanMax = std::clamp(static_cast<int>(std::ceil((prism.maxY - field.bmin[1]) / field.ch)), spanMin + 1, RC_SPAN_MAX_HEIGHT);
    const unsigned char area = obstacle ? RC_NULL_AREA : RC_WALKABLE_AREA;
    const std::size_t n = polygon.size();
    for (int row = firstRow; row <= lastRow; ++row) {
        const float rowMin = field.bmin[2] + static_cast<float>(row) * cs;
        const float rowMax = rowMin + cs;
        // Starting with left above right marks the row as empty until extend is called.
        float left = std::numeric_limits<float>::infinity();
        float right = -left;
        auto extend = [&](float x) {
            left = std::min(left, x);
            right = std::max(right, x);
        };
        // Gives x where the edge from a to b meets the line at z. The edge must not run along x,
        // or this divides by zero; both callers first check that its ends lie on different sides
        // of z.
        auto crossing = [](Vector2 a, Vector2 b, float z) { return a.x + (b.x - a.x) * (z - a.y) / (b.y - a.y); };
        for (std::size_t i = 0; i < n; ++i) {
            const Vector2 a = polygon[i];
            const Vector2 b = polygon[(i + 1) % n];
            if (obstacle) {
                // The footprint's extent within the row's band.
                if (a.y >= rowMin && a.y <= rowMax) extend(a.x);
                // The strict test leaves out an edge that merely ends on the band's border; the
                // vertex test above takes in that end point.
                for (float z : {rowMin, rowMax})
                    if ((a.y - z) * (b.y - z) < 0.0f) extend(crossing(a, b, z));
            } else {
                const float z = rowMin + 0.5f * cs; // along the row's centre line
                // A vertex exactly on the line counts as below it, so a convex outline is crossed
                // either twice or not at all, and an edge lying along the line is ignored.
                if ((a.y <= z) != (b.y <= z)) extend(crossing(a, b, z));
            }
        }
        if (left > right) continue;
        const float x0 = (left - field.bmin[0]) / cs;
        const float x1 = (right - field.bmin[0]) / cs;
        // Subtracting half a cell compares column centres instead of column borders. For an extent
        // from 1.6 to 3.4 cells, an obstacle fills columns 1 to 3, while a walkable prism fills
        // only column 2, whose centre is at 2.5.
        const int first = std::max(0, obstacle ? static_cast<int>(std::floor(x0)) : static_cast<int>(std::ceil(x0 - 0.5f)));
        const int last = std::min(field.width - 1, obstacle ? static_cast<int>(std::floor(x1)) : static_cast<int>(std::floor(x1 - 0.5f)));
        for (int column = first; column <= last; ++column)
            if (!rcAddSpan(&context, field, column, row, static_cast<unsigned short>(spanMin),
                           static_cast<unsigned short>(spanMax), area, mergeThreshold))
                return false;
    }
    return true;
}

NavMeshBuildResult Failure(std::string reason) { return NavMeshBuildResult{nullptr, std::move(reason)}; }

// Adds Recast's own message after the step name when one was logged; otherwise the step name is
// all the caller gets.
NavMeshBuildResult Failure(const BuildContext& context, const char* step) {
    std::string reason = std::string("navigation mesh build failed at ") + step;
    if (!context.firstError().empty()) reason += ": " + context.firstError();
    return Failure(std::move(reason));
}

} // namespace

// Each stage reads the result of the one before, so their order is fixed, and the first failure
// ends the build. The geometry is only read, so it can be built again with other settings.
NavMeshBuildResult NavMeshBuilder::Build(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings) {
    const auto started = std::chrono::steady_clock::now();
    if (std::string problem = settings.Validate(); !problem.empty())
        return Failure("navigation mesh settings: " + problem);
    Vector3 min, max;
    if (!geometry.Bounds(min, max)) return Failure("navigation mesh build: no geometry to build from");
    // Must come before the grid size is computed, because converting a non-finite float to an int
    // is undefined.
    if (!Finite(min) || !Finite(max)) return Failure("navigation mesh build: geometry has non-finite coordinates");

    const float cs = settings.cellSize;
    const float ch = settings.cellHeight;
    // Room above the highest surface, so a span on top still has its clearance inside the grid.
    max.y += settings.agentHeight;
    const float bmin[3] = {min.x, min.y, min.z};
    const float bmax[3] = {max.x, max.y, max.z};
    int width = 0, depth = 0;
    rcCalcGridSize(bmin, bmax, cs, &width, &depth);
    // Widening before the multiplication keeps the product from overflowing an int. The limit is
    // 16,777,216 columns; a 100 x 100 map at 0.25 needs 400 x 400 = 160,000.
    if (static_cast<long long>(width) * depth > kMaxColumns)
        return Failure("navigation mesh build: the map is too large for cellSize " + std::to_string(cs) + " (" +
                       std::to_string(width) + " x " + std::to_string(depth) + " columns)");
    // The height includes the agentHeight added above, so at a cellHeight of 0.1 the geometry and
    // that headroom together may reach about 800 units.
    if ((max.y - min.y) / ch > kMaxHeightCells)
        return Failure("navigation mesh build: the map is too tall for cellHeight " + std::to_string(ch));

    // Height and radius round up and climb rounds down, so the voxels never allow more than the
    // settings do. At the default cell sizes, a height of 1.95 becomes 20 cells, a climb of 0.45
    // becomes 4 and a radius of 0.6 becomes 3.
    const int walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / ch));
    const int walkableClimb = static_cast<int>(std::floor(settings.agentMaxClimb / ch));
    const int walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cs));
    const float cellArea = cs * cs;

    BuildContext context;
    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&context, *solid, width, depth, bmin, bmax, cs, ch))
        return Failure(context, "the voxel grid");

    const std::vector<float>& verts = geometry.vertices();
    const std::vector<int>& tris = geometry.triangles();
    const int vertexCount = static_cast<int>(verts.size() / 3);
    const int triangleCount = static_cast<int>(geometry.triangleCount());
    std::vector<unsigned char> areas(static_cast<std::size_t>(triangleCount), RC_NULL_AREA);
    // Changes only the triangles whose normal points up steeply enough, and leaves the others at
    // the null area set above. The result depends on the winding that NavMeshGeometry gives each
    // triangle.
    rcMarkWalkableTriangles(&context, settings.agentMaxSlope, verts.data(), vertexCount, tris.data(), triangleCount,
                            areas.data());
    // Has to follow the marking, which looks at slope alone and would leave the flat top of an
    // obstacle walkable.
    for (int i = 0; i < triangleCount; ++i)
        if (geometry.areas()[static_cast<std::size_t>(i)] == NavMeshArea::Obstacle) areas[static_cast<std::size_t>(i)] = RC_NULL_AREA;
    if (triangleCount > 0 && !rcRasterizeTriangles(&context, verts.data(), vertexCount, tris.data(), areas.data(),
                                                   triangleCount, *solid, walkableClimb))
        return Failure(context, "voxelising");
    // The climb also serves as the merge threshold: where overlapping spans have tops within that
    // many cells, Recast keeps the walkable area. A low obstacle can lose its null area this way,
    // and the carving below takes the ground out again.
    for (const NavMeshGeometry::Prism& prism : geometry.prisms())
        if (!RasterizePrism(context, *solid, prism, walkableClimb)) return Failure(context, "voxelising");

    // Makes an unwalkable span walkable when a walkable one lies beneath it within the climb, as
    // at a kerb. It runs before the other filters so that they also judge the spans it has added.
    rcFilterLowHangingWalkableObstacles(&context, walkableClimb, *solid);
    // Faces are voxelised conservatively, so walkable spans can overhang a ledge by up to a
    // cell; prisms never overhang (their columns' centres are inside), so maps made of upright
    // boxes and level planes skip this filter, a tenth of the build.
    if (triangleCount > 0) rcFilterLedgeSpans(&context, walkableHeight, walkableClimb, *solid);
    // Removes surfaces with too little room above them, such as the floor under a low table.
    rcFilterWalkableLowHeightSpans(&context, walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield> open(rcAllocCompactHeightfield());
    if (!open || !rcBuildCompactHeightfield(&context, walkableHeight, walkableClimb, *solid, *open))
        return Failure(context, "the open-space field");
    // The later stages read only the open-space field, so the voxel grid is released before they
    // allocate their own data.
    solid.reset();

    // Carve before eroding, so that agents keep their radius from the carved holes too.
    std::vector<float> footprint;
    for (const NavMeshGeometry::CarveVolume& carve : geometry.carves()) {
        footprint.clear();
        // Recast expects x, y, z triples, but takes the height range from the separate arguments,
        // so the y given here has no effect.
        for (Vector2 p : carve.footprint) footprint.insert(footprint.end(), {p.x, carve.minY, p.y});
        rcMarkConvexPolyArea(&context, footprint.data(), static_cast<int>(carve.footprint.size()), carve.minY,
                             carve.maxY, RC_NULL_AREA, *open);
    }
    if (walkableRadius > 0 && !rcErodeWalkableArea(&context, walkableRadius, *open))
        return Failure(context, "eroding by the agent radius");

    // Areas become cell counts: at 0.25 a cell covers 0.0625, so the default 2 and 20 become 32
    // and 320 cells.
    const int minRegion = Cells(settings.minRegionArea / cellArea);
    const int mergeRegion = Cells(settings.mergeRegionArea / cellArea);
    bool partitioned = false;
    // Watershed needs the distance field first; monotone works without it. The border size is 0
    // because the whole map is a single tile. A value matching no case leaves partitioned false
    // and fails the build.
    switch (settings.partition) {
    case NavMeshPartition::Watershed:
        partitioned = rcBuildDistanceField(&context, *open) && rcBuildRegions(&context, *open, 0, minRegion, mergeRegion);
        break;
    case NavMeshPartition::Monotone:
        partitioned = rcBuildRegionsMonotone(&context, *open, 0, minRegion, mergeRegion);
        break;
    }
    if (!partitioned) return Failure(context, "partitioning");

    RecastPtr<rcContourSet> contours(rcAllocContourSet());
    // The simplification error is already in cells, while the edge length is converted: 12 / 0.25
    // = 48 cells. A length of 0 stays 0, which Recast takes as no limit.
    if (!contours || !rcBuildContours(&context, *open, settings.maxSimplificationError,
                                      Cells(settings.maxEdgeLength / cs), *contours))
        return Failure(context, "tracing region borders");

    RecastPtr<rcPolyMesh> polys(rcAllocPolyMesh());
    if (!polys || !rcBuildPolyMesh(&context, *contours, settings.maxVertsPerPolygon, *polys))
        return Failure(context, "making polygons");
    // Reached, for instance, when erosion has used up every surface because all were narrower than
    // twice the agent radius.
    if (polys->npolys == 0) return Failure("navigation mesh build: no walkable surface is left");
    // Detour's vertex indices are 16 bits wide and 0xffff is reserved, so a tile cannot hold this
    // many.
    if (polys->nverts >= 0xffff)
        return Failure("navigation mesh build: too many vertices for one tile; raise cellSize");

    RecastPtr<rcPolyMeshDetail> detail;
    if (settings.buildHeightDetail) {
        detail.reset(rcAllocPolyMeshDetail());
        // Turns cells into world units: by default 6 x 0.25 = 1.5 between samples, and an error of
        // 1 x 0.1 = 0.1.
        const float sampleDistance = settings.detailSampleDistance < 0.9f ? 0.0f : cs * settings.detailSampleDistance;
        if (!detail || !rcBuildPolyMeshDetail(&context, *polys, *open, sampleDistance,
                                              ch * settings.detailSampleMaxError, *detail))
            return Failure(context, "the height detail");
    }

    for (int i = 0; i < polys->npolys; ++i)
        polys->flags[i] = polys->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;

    // Zeroed, so the detail fields stay null when no height detail was built, and Detour then
    // triangulates the polygons itself. The arrays are only borrowed: dtCreateNavMeshData copies
    // them into the tile, so the Recast meshes can be freed on return.
    dtNavMeshCreateParams params{};
    params.verts = polys->verts;
    params.vertCount = polys->nverts;
    params.polys = polys->polys;
    params.polyAreas = polys->areas;
    params.polyFlags = polys->flags;
    params.polyCount = polys->npolys;
    params.nvp = polys->nvp;
    if (detail) {
        params.detailMeshes = detail->meshes;
        params.detailVerts = detail->verts;
        params.detailVertsCount = detail->nverts;
        params.detailTris = detail->tris;
        params.detailTriCount = detail->ntris;
    }
    // These three are in world units, unlike the cell counts handed to Recast.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentMaxClimb;
    // The vertices are stored as cell offsets from this corner, so it must be the polygon mesh's
    // own origin.
    rcVcopy(params.bmin, polys->bmin);
    rcVcopy(params.bmax, polys->bmax);
    params.cs = cs;
    params.ch = ch;
    params.buildBvTree = true;

    unsigned char* tile = nullptr;
    int tileSize = 0;
    if (!dtCreateNavMeshData(&params, &tile, &tileSize)) return Failure("navigation mesh build: packing the tile failed");
    dtNavMesh* mesh = dtAllocNavMesh();
    if (!mesh) {
        dtFree(tile);
        return Failure("navigation mesh build: out of memory");
    }
    // From a successful init on, the mesh owns the tile and frees it with itself.
    if (dtStatusFailed(mesh->init(tile, tileSize, DT_TILE_FREE_DATA))) {
        dtFree(tile); // not owned by the mesh when init fails
        dtFreeNavMesh(mesh);
        return Failure("navigation mesh build: Detour refused the tile");
    }

    NavMeshData::Stats stats;
    stats.polygons = polys->npolys;
    stats.vertices = polys->nverts;
    stats.gridWidth = width;
    stats.gridDepth = depth;
    stats.buildMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    // NavMeshData takes over the mesh, so it lives as long as the last shared pointer to it. The
    // empty reason goes with success.
    return NavMeshBuildResult{std::make_shared<NavMeshData>(mesh, Vector3{polys->bmin[0], polys->bmin[1], polys->bmin[2]},
                                                            Vector3{polys->bmax[0], polys->bmax[1], polys->bmax[2]}, stats),
                              {}};
}

} // namespace Engine
