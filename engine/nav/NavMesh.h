// A navigation mesh: baked from world-space geometry, kept as one tile, and the path queries on it.
//
// A bake goes through the disk cache first: the key hashes the geometry and the settings, so the
// same level loads its mesh without rebuilding, and any change to either bakes afresh.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/nav/NavGeometry.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace kd {

class NavCache;

struct NavBakeSettings {
    float agentRadius = 0.3f;  // metres the walkable area keeps from walls, drops and obstacles
    float agentHeight = 1.8f;  // metres of headroom a walkable place needs
    float agentClimb = 0.4f;   // metres: the highest step walked up or down
    float maxSlope = 45.0f;    // degrees from horizontal, (0, 90)
    float cellSize = 0.15f;    // metres per voxel across; smaller is finer and slower
    float cellHeight = 0.1f;   // metres per voxel up
};

enum class NavBakeSource { None, Baked, Cache, Polygons };

// Polygon flag every walkable polygon carries (the default query filter accepts any set flag).
constexpr unsigned short kNavFlagWalk = 1;

class NavMesh {
public:
    NavMesh();
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Replaces the mesh with one for `geometry`, through the cache in CacheDir(). False (and the
    // old mesh dropped, reason logged) when nothing walkable comes out or the input is malformed.
    // A level wider than about 300 m a side is baked with proportionally coarser voxels.
    bool Bake(const NavGeometry& geometry, const NavBakeSettings& settings = {});
    // The same through a given cache (a disabled cache always bakes).
    bool Bake(const NavGeometry& geometry, const NavBakeSettings& settings, const NavCache& cache);
    // Replaces the mesh with the given convex polygons instead of a bake: `polygons` holds, for each
    // polygon, its corner count and then that many indices into `vertices` (at most 6 corners,
    // either winding). Polygons that share a whole edge are joined. For hand-made levels and tests
    // that need a mesh exactly as authored. False (and the old mesh dropped, reason logged) when the
    // input is malformed. Vertices snap to a 1/512 m grid (coarser by powers of two for a level
    // wider than about 117 m), so coordinates on round binary fractions are kept exactly.
    bool BuildFromPolygons(const std::vector<Vec3>& vertices, const std::vector<int>& polygons);
    void Clear();

    bool IsBaked() const { return query_ != nullptr; }
    // Where the current mesh came from; None when nothing is baked.
    NavBakeSource LastSource() const { return source_; }
    // The cache key of the current mesh's input (0 when nothing is baked).
    uint64_t Key() const { return key_; }
    const NavBakeSettings& Settings() const { return settings_; }
    int PolygonCount() const;
    // Changes at every Bake and Clear, so holders of polygon references know to look again.
    uint32_t Epoch() const { return epoch_; }

    // The navigable point nearest `point` within `maxDistance` metres (straight-line); false if none.
    bool SamplePosition(Vec3 point, float maxDistance, Vec3& out) const;
    // Corners of the shortest path from `from` to `to` (both snapped to the mesh within 2 m across
    // and 4 m up or down), first the start, last the end. True when the path reaches `to`; false
    // when it cannot: corners then lead to the reachable point nearest `to`, or are empty when
    // either end is off the mesh.
    bool FindPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners) const;

    // For the crowd: the Detour objects, null while nothing is baked.
    dtNavMesh* Detour() const { return mesh_; }
    dtNavMeshQuery* Query() const { return query_; }
    const dtQueryFilter& Filter() const { return *filter_; }

private:
    bool Adopt(unsigned char* data, int size);

    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    std::unique_ptr<dtQueryFilter> filter_;
    NavBakeSettings settings_;
    NavBakeSource source_ = NavBakeSource::None;
    uint64_t key_ = 0;
    uint32_t epoch_ = 0;
};

}  // namespace kd
