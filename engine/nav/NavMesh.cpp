// Bake pipeline: rasterise the triangles into voxels, drop what an agent can't stand on (ledges, low
// headroom, obstacle footprints), shrink by the agent radius, split into regions, trace contours,
// turn them into convex polygons plus a height-detail mesh, and pack that as one Detour tile.
#include "engine/nav/NavMesh.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <cmath>
#include <algorithm>
#include <cstring>
#include <map>
#include <utility>
#include <string>

#include "engine/core/Log.h"
#include "engine/nav/NavCache.h"

namespace kd {

namespace {

// Bumped whenever the pipeline below changes what it produces, so old cache files stop matching.
constexpr uint32_t kBakeVersion = 2;
constexpr int kMaxGridCells = 2048 * 2048;  // a phone's worth of memory for one tile's voxels
// Caps both the polygons and the corners FindPath handles; a route through more polygons comes
// back as incomplete.
constexpr int kMaxPathPolys = 256;
constexpr int kQueryNodes = 4096;
// Half sizes of the box FindPath searches around each end: 2 sideways and 4 up or down. An end
// with no polygon in that box makes the call fail.
constexpr float kSnapExtents[3] = {2.0f, 4.0f, 2.0f};

// Recast objects must go back through their own free functions, not delete. Holding them this way
// lets each early return in Build release what was allocated so far.
template <class T, void (*Free)(T*)>
struct Freer {
    void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, Freer<rcHeightfield, rcFreeHeightField>>;
using CompactHeightfield = std::unique_ptr<rcCompactHeightfield, Freer<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContourSet = std::unique_ptr<rcContourSet, Freer<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, Freer<rcPolyMesh, rcFreePolyMesh>>;
using PolyMeshDetail = std::unique_ptr<rcPolyMeshDetail, Freer<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

// Continues the geometry digest with the settings and versions. Each setting Build reads must be
// listed in `fields`, or a changed value would load a tile baked with the old one.
uint64_t KeyOf(const NavGeometry& geometry, const NavBakeSettings& s) {
    uint64_t h = geometry.Hash();
    auto mix = [&h](const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= 1099511628211ull;
        }
    };
    const float fields[] = {s.agentRadius, s.agentHeight, s.agentClimb, s.maxSlope, s.cellSize, s.cellHeight};
    mix(fields, sizeof fields);
    // The cached bytes are Detour's own tile layout, so its version is part of the key too.
    const uint32_t versions[] = {kBakeVersion, static_cast<uint32_t>(DT_NAVMESH_VERSION)};
    mix(versions, sizeof versions);
    return h;
}

bool Fail(const char* why) {
    Log::Get().Warning(std::string("Navigation bake: ") + why);
    return false;
}

// Runs Recast and Detour's builder; fills `data` (dtAlloc'd) on success.
bool Build(const NavGeometry& g, const NavBakeSettings& s, unsigned char*& data, int& size) {
    if (g.Empty()) return Fail("no geometry");
    // The negated comparisons also turn away NaN, which would pass a plain `<= 0` test.
    if (!(s.cellSize > 0) || !(s.cellHeight > 0) || !(s.agentHeight > 0) || !(s.agentRadius >= 0) ||
        !(s.maxSlope > 0 && s.maxSlope < 90))
        return Fail("invalid settings");
    const auto* verts = reinterpret_cast<const float*>(g.vertices.data());
    const int nv = static_cast<int>(g.vertices.size());
    const int nt = static_cast<int>(g.TriangleCount());
    // Recast follows indices without checking them, so a bad one has to stop here.
    for (int i : g.indices)
        if (i < 0 || i >= nv) return Fail("a triangle index is out of range");

    rcContext ctx(false);
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.maxSlope;
    // Height and radius round up and climb rounds down, so voxels never grant an agent more than
    // its settings. With 0.3 cells, height 2 becomes 7, climb 0.4 becomes 1 and radius 0.5 becomes
    // 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    // Recast wants this in cells: 12 units at a cell size of 0.25 are 48.
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Areas count cells: isolated regions under 64 cells are dropped, and regions under 400 are
    // merged into a neighbour where possible. At a cell size of 0.25, 64 cells cover 2 x 2 units.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(verts, nv, cfg.bmin, cfg.bmax);
    // Voxel tops round up, so surfaces come out up to a cell high. Starting the grid half a cell
    // low and taking that half cell off the baked heights centres the error: a surface at a
    // whole number of cells above the lowest point (most authored floors) comes out exact.
    const float halfCell = cfg.ch * 0.5f;
    cfg.bmin[1] -= halfCell;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    if (const long long cells = static_cast<long long>(cfg.width) * cfg.height; cells > kMaxGridCells) {
        // One tile for the whole level: a very large one is baked coarser rather than not at all.
        cfg.cs *= std::sqrt(static_cast<float>(cells) / kMaxGridCells) * 1.01f;
        // The values derived from the cell size are redone here. Height and climb depend on cfg.ch
        // alone, which stays. As an example of the widening, a 4096 x 4096 grid is 4 times over
        // the limit, so cells grow by 2 x 1.01 and the grid shrinks to about 2028 x 2028.
        cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
        cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
        cfg.detailSampleDist = cfg.cs * 6.0f;
        rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
        Log::Get().Info("Navigation bake: the level is large; voxels widened to " + std::to_string(cfg.cs) + " m");
    }

    Heightfield hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return Fail("out of memory (heightfield)");
    // Starts as all unwalkable, because the marking call only sets triangles that pass the slope
    // test and leaves the others as they were.
    std::vector<unsigned char> areas(nt, 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nv, g.indices.data(), nt, areas.data());
    // Solid-only triangles are still rasterised, so they block and take up headroom; they just
    // lose the walkable mark. Triangles past the end of the flag list keep the slope test's
    // answer.
    for (size_t i = 0; i < g.walkable.size() && i < areas.size(); ++i)
        if (!g.walkable[i]) areas[i] = RC_NULL_AREA;
    if (!rcRasterizeTriangles(&ctx, verts, nv, g.indices.data(), areas.data(), nt, *hf, cfg.walkableClimb))
        return Fail("rasterisation failed");
    // This filter comes first because it makes unwalkable spans walkable when they lie within a
    // climb above a walkable one, such as kerbs; run later, it would undo the two below. It can
    // also open the top of a low solid box, which the obstacle carving takes out again.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

    CompactHeightfield chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf))
        return Fail("out of memory (compact heightfield)");
    // The compact form holds what the later steps need, so the voxel columns are freed before more
    // memory is taken.
    hf.reset();
    // Obstacles are carved before the erosion so agents keep their radius from them too. The band
    // reaches a step below and above, so a plate flush with a floor takes the floor with it.
    for (const NavObstacle& o : g.obstacles) {
        std::vector<float> poly;
        for (Vec3 p : o.footprint) poly.insert(poly.end(), {p.x, o.minY, p.z});
        // With a climb of 0.4, a plate from 0 to 0.1 clears spans from -0.4 to 0.5.
        rcMarkConvexPolyArea(&ctx, poly.data(), static_cast<int>(o.footprint.size()), o.minY - s.agentClimb,
                             o.maxY + s.agentClimb, RC_NULL_AREA, *chf);
    }
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return Fail("erosion failed");
    // Regions grow from the distance field, so it has to follow the last change to the areas,
    // which is the erosion, and precede the regions.
    if (!rcBuildDistanceField(&ctx, *chf)) return Fail("distance field failed");
    if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return Fail("regions failed");

    ContourSet cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
        return Fail("contours failed");
    PolyMesh pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return Fail("polygons failed");
    PolyMeshDetail dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return Fail("detail mesh failed");
    if (pmesh->npolys == 0) return Fail("nothing walkable");
    // Detour keeps vertex indices in 16 bits and reserves 0xffff as the empty mark.
    if (pmesh->nverts >= 0xffff) return Fail("too many vertices for one tile");
    // Queries skip a polygon whose flags are 0, so without this step the finished mesh would
    // answer no path or sample request.
    for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kNavFlagWalk : 0;

    dtNavMeshCreateParams p{};
    p.verts = pmesh->verts;
    p.vertCount = pmesh->nverts;
    p.polys = pmesh->polys;
    p.polyAreas = pmesh->areas;
    p.polyFlags = pmesh->flags;
    p.polyCount = pmesh->npolys;
    p.nvp = pmesh->nvp;
    p.detailMeshes = dmesh->meshes;
    p.detailVerts = dmesh->verts;
    p.detailVertsCount = dmesh->nverts;
    p.detailTris = dmesh->tris;
    p.detailTriCount = dmesh->ntris;
    // These three are in world units, unlike the voxel counts in cfg.
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentClimb;
    // Detail vertices are in world units and move one by one. Polygon vertices are cell steps from
    // bmin, so lowering bmin and bmax below moves them by the same half cell; both must shift or
    // the two meshes drift apart.
    for (int i = 0; i < dmesh->nverts; ++i) dmesh->verts[i * 3 + 1] -= halfCell;
    std::memcpy(p.bmin, pmesh->bmin, sizeof p.bmin);
    std::memcpy(p.bmax, pmesh->bmax, sizeof p.bmax);
    p.bmin[1] -= halfCell;
    p.bmax[1] -= halfCell;
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    if (!dtCreateNavMeshData(&p, &data, &size)) return Fail("packing the tile failed");
    return true;
}

}  // namespace

// A default filter accepts a polygon when at least one of its flags is set.
NavMesh::NavMesh() : filter_(std::make_unique<dtQueryFilter>()) {}

NavMesh::~NavMesh() { Clear(); }

// Frees the query before the mesh it points into; both calls accept null. Bake and
// BuildFromPolygons start here, so even a failed rebuild drops the old mesh and advances epoch_.
// settings_ is left as it was.
void NavMesh::Clear() {
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
    query_ = nullptr;
    mesh_ = nullptr;
    source_ = NavBakeSource::None;
    key_ = 0;
    ++epoch_;
}

bool NavMesh::Bake(const NavGeometry& geometry, const NavBakeSettings& settings) {
    return Bake(geometry, settings, NavCache(CacheDir()));
}

// Tries the cache first and falls through to a full build when the entry is absent, damaged or
// refused by Detour; the Store that follows then replaces the file. On false no mesh is left.
bool NavMesh::Bake(const NavGeometry& geometry, const NavBakeSettings& settings, const NavCache& cache) {
    Clear();
    const uint64_t key = KeyOf(geometry, settings);
    std::vector<unsigned char> bytes;
    if (cache.Load(key, bytes) && !bytes.empty()) {
        // The mesh will release the tile with dtFree, so the bytes need a copy from dtAlloc; the
        // vector's own memory can't be handed over.
        auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(bytes.size()), DT_ALLOC_PERM));
        if (data) {
            std::memcpy(data, bytes.data(), bytes.size());
            if (Adopt(data, static_cast<int>(bytes.size()))) {
                source_ = NavBakeSource::Cache;
                key_ = key;
                settings_ = settings;
                return true;
            }
            Log::Get().Warning("Navigation cache: " + cache.PathOf(key) + " is unreadable; baking again");
        }
    }
    unsigned char* data = nullptr;
    int size = 0;
    if (!Build(geometry, settings, data, size)) return false;
    // Storing comes before Adopt because Adopt takes ownership of the data and Detour writes links
    // into the tile while adding it. A failed store costs only a warning, as the mesh is still
    // usable.
    if (cache.Enabled() && !cache.Store(key, data, static_cast<size_t>(size)))
        Log::Get().Once(LogLevel::Warning, "nav-cache-store", "Navigation cache: cannot write " + cache.PathOf(key));
    if (!Adopt(data, size)) return Fail("Detour refused the baked tile");
    source_ = NavBakeSource::Baked;
    key_ = key;
    settings_ = settings;
    return true;
}

// `polygons` is a flat run of corner counts, each followed by that many vertex indices: {3, 0, 1,
// 2, 4, 2, 1, 3, 4} is a triangle and a quad. Polygons are linked only where they use the same two
// vertex indices, so vertices with equal positions but different indices leave a gap.
bool NavMesh::BuildFromPolygons(const std::vector<Vec3>& vertices, const std::vector<int>& polygons) {
    Clear();
    constexpr int kNvp = 6;
    constexpr unsigned short kNone = 0xffff;
    if (vertices.empty() || vertices.size() >= kNone) return Fail("polygons: no vertices, or too many for one tile");
    Vec3 lo = vertices[0], hi = vertices[0];
    for (const Vec3& v : vertices) {
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
    // Detour stores vertices as 16-bit steps from the corner; a power-of-two step keeps authored
    // coordinates on round binary fractions exact.
    auto stepFor = [](float extent) {
        // Doubles until the extent fits in 60000 steps, under the 16-bit limit of 65535. An extent
        // of 200 needs 102400 steps at 1/512, so it gets 1/256 and 51200 steps.
        float step = 1.0f / 512;
        while (extent / step > 60000) step *= 2;
        return step;
    };
    // Detour has one step for x and z together, so the longer side decides it; height has its own.
    const float cs = stepFor(std::max(hi.x - lo.x, hi.z - lo.z));
    const float ch = stepFor(hi.y - lo.y);
    std::vector<unsigned short> verts;
    for (const Vec3& v : vertices) {
        verts.push_back(static_cast<unsigned short>(std::lround((v.x - lo.x) / cs)));
        verts.push_back(static_cast<unsigned short>(std::lround((v.y - lo.y) / ch)));
        verts.push_back(static_cast<unsigned short>(std::lround((v.z - lo.z) / cs)));
    }

    // Corners first, then the neighbour across each edge, as Recast's polygon mesh lays them out.
    std::vector<unsigned short> polys;
    // Holds edges seen once so far. The second polygon on an edge links both ways and removes the
    // entry; edges still here at the end keep kNone and become the mesh's outer border.
    std::map<std::pair<int, int>, std::pair<int, int>> edges;  // (low, high) vertex -> (polygon, edge)
    int count = 0;
    for (size_t at = 0; at < polygons.size(); ++count) {
        const int n = polygons[at];
        if (n < 3 || n > kNvp || at + 1 + n > polygons.size()) return Fail("polygons: a polygon needs 3 to 6 corners");
        std::vector<int> ids(polygons.begin() + static_cast<long>(at) + 1, polygons.begin() + static_cast<long>(at) + 1 + n);
        at += 1 + n;
        for (int id : ids)
            if (id < 0 || id >= static_cast<int>(vertices.size())) return Fail("polygons: a corner index is out of range");
        // Detour walks corners clockwise seen from above; flip the other winding.
        float area = 0;
        // Sums twice the signed area, positive for clockwise. The (x, z) corners (0,0), (0,1),
        // (1,1), (1,0) give 0 + 1 + 1 + 0 = 2 and stay as they are.
        for (int i = 0; i < n; ++i) {
            const Vec3 &a = vertices[ids[i]], &b = vertices[ids[(i + 1) % n]];
            area += a.z * b.x - a.x * b.z;
        }
        if (area < 0) std::reverse(ids.begin(), ids.end());
        const size_t base = polys.size();
        polys.resize(base + 2 * kNvp, kNone);
        for (int i = 0; i < n; ++i) {
            polys[base + i] = static_cast<unsigned short>(ids[i]);
            const int a = ids[i], b = ids[(i + 1) % n];
            const auto key = std::make_pair(std::min(a, b), std::max(a, b));
            if (auto it = edges.find(key); it != edges.end()) {
                polys[base + kNvp + i] = static_cast<unsigned short>(it->second.first);
                // Each polygon takes 12 slots, 6 corners and then 6 neighbours, so edge 1 of
                // polygon 2 has its neighbour at 2 * 12 + 6 + 1 = 31.
                polys[static_cast<size_t>(it->second.first) * 2 * kNvp + kNvp + it->second.second] = static_cast<unsigned short>(count);
                edges.erase(it);
            } else {
                edges[key] = {count, i};
            }
        }
    }
    if (count == 0) return Fail("polygons: none given");
    std::vector<unsigned short> flags(count, kNavFlagWalk);
    // To Detour area 0 is just a cost class; the flag above is what makes a polygon walkable.
    std::vector<unsigned char> areas(count, 0);

    // No detail mesh is given, so Detour splits each polygon into plain triangles for its heights.
    dtNavMeshCreateParams p{};
    p.verts = verts.data();
    p.vertCount = static_cast<int>(vertices.size());
    p.polys = polys.data();
    p.polyAreas = areas.data();
    p.polyFlags = flags.data();
    p.polyCount = count;
    p.nvp = kNvp;
    // Agent sizes come from settings_, so those of an earlier successful Bake carry over.
    p.walkableHeight = settings_.agentHeight;
    p.walkableRadius = settings_.agentRadius;
    p.walkableClimb = settings_.agentClimb;
    p.bmin[0] = lo.x, p.bmin[1] = lo.y, p.bmin[2] = lo.z;
    p.bmax[0] = hi.x, p.bmax[1] = hi.y, p.bmax[2] = hi.z;
    p.cs = cs;
    p.ch = ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&p, &data, &size)) return Fail("polygons: packing the tile failed");
    if (!Adopt(data, size)) return Fail("polygons: Detour refused the tile");
    source_ = NavBakeSource::Polygons;
    return true;
}

// Takes ownership of `data` whatever happens.
bool NavMesh::Adopt(unsigned char* data, int size) {
    dtNavMesh* mesh = dtAllocNavMesh();
    if (!mesh || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);  // init only takes the data once the tile is in
        dtFreeNavMesh(mesh);
        return false;
    }
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    // From here the mesh owns the data, so freeing the mesh frees the tile as well; a separate
    // dtFree would release it twice.
    if (!query || dtStatusFailed(query->init(mesh, kQueryNodes))) {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
        return false;
    }
    // The members are set only once both parts work, so a failure leaves them null as Clear did.
    mesh_ = mesh;
    query_ = query;
    return true;
}

int NavMesh::PolygonCount() const {
    if (!mesh_) return 0;
    // The pointer to const selects Detour's public getTile; the non-const overload is private.
    // Unused tile slots have no header and are skipped.
    const dtNavMesh* m = mesh_;
    int n = 0;
    for (int i = 0; i < m->getMaxTiles(); ++i)
        if (const dtMeshTile* t = m->getTile(i); t && t->header) n += t->header->polyCount;
    return n;
}

bool NavMesh::SamplePosition(Vec3 point, float maxDistance, Vec3& out) const {
    if (!query_ || !(maxDistance >= 0)) return false;
    const float ext[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    Vec3 nearest;
    // Detour reports success with a zero ref when the box holds no polygon, so both are checked.
    if (dtStatusFailed(query_->findNearestPoly(&point.x, ext, filter_.get(), &ref, &nearest.x)) || ref == 0) return false;
    // The search covers a box whose corners lie beyond maxDistance: with 1, a hit offset by (0.9,
    // 0.9, 0) is about 1.27 away and is refused. `out` stays untouched on failure.
    if (Vec3::Distance(point, nearest) > maxDistance) return false;
    out = nearest;
    return true;
}

// Snaps both ends to the mesh, finds a chain of polygons, then pulls it tight into corners. False
// with corners filled means a partial route; false with none means no route at all.
bool NavMesh::FindPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners) const {
    corners.clear();
    if (!query_) return false;
    dtPolyRef startRef = 0, endRef = 0;
    Vec3 start, end;
    if (dtStatusFailed(query_->findNearestPoly(&from.x, kSnapExtents, filter_.get(), &startRef, &start.x)) || !startRef)
        return false;
    if (dtStatusFailed(query_->findNearestPoly(&to.x, kSnapExtents, filter_.get(), &endRef, &end.x)) || !endRef)
        return false;
    dtPolyRef path[kMaxPathPolys];
    int n = 0;
    const dtStatus status = query_->findPath(startRef, endRef, &start.x, &end.x, filter_.get(), path, &n, kMaxPathPolys);
    if (dtStatusFailed(status) || n == 0) return false;
    // Both tests matter: a chain cut off by the buffer size stops short of endRef without being
    // marked partial.
    const bool complete = path[n - 1] == endRef && !dtStatusDetail(status, DT_PARTIAL_RESULT);
    if (!complete) {
        Vec3 reachable;
        // The target lies outside the chain, so the route ends at the point of its last polygon
        // closest to the target.
        if (dtStatusFailed(query_->closestPointOnPoly(path[n - 1], &end.x, &reachable.x, nullptr))) return false;
        end = reachable;
    }
    float straight[kMaxPathPolys * 3];
    int ns = 0;
    if (dtStatusFailed(query_->findStraightPath(&start.x, &end.x, path, n, straight, nullptr, nullptr, &ns, kMaxPathPolys)))
        return false;
    corners.reserve(ns);
    for (int i = 0; i < ns; ++i) corners.push_back({straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]});
    return complete;
}

}  // namespace kd
