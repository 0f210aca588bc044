// World-space input for a navigation-mesh bake: triangles, each walkable (by slope) or solid-only,
// and obstacle volumes whose footprint is carved out of the walkable area.
//
// Whoever owns level geometry fills one: NavSurface boxes today, static colliders later.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace kd {

// A prism that nothing may stand in: a convex footprint in the xz plane between two heights.
struct NavObstacle {
    std::vector<Vec3> footprint;  // a convex polygon in the xz plane, either winding; y ignored
    float minY = 0;               // metres, world space
    float maxY = 0;
};

struct NavGeometry {
    std::vector<Vec3> vertices;  // world space, metres
    std::vector<int> indices;    // three per triangle into `vertices`
    // One per triangle: 1 walkable when its slope allows, 0 solid only (blocks, never stood on).
    // Shorter than the triangle count: the missing triangles are walkable.
    std::vector<uint8_t> walkable;
    std::vector<NavObstacle> obstacles;

    size_t TriangleCount() const { return indices.size() / 3; }
    bool Empty() const { return indices.size() < 3; }

    // Appends the triangle (a, b, c); the face the walkability test reads is the one whose normal
    // (b - a) x (c - a) points up.
    void AddTriangle(Vec3 a, Vec3 b, Vec3 c, bool isWalkable = true);
    // Appends a box of `size` centred on the origin of `localToWorld` (which may rotate, scale or
    // mirror it), faces pointing outwards. A non-walkable box is also an obstacle, so even a plate
    // lying flush on a floor is carved out of it.
    void AddBox(const Mat4& localToWorld, Vec3 size, bool isWalkable);
    void Append(const NavGeometry& other);

    // A 64-bit digest of everything above (exact bit patterns), stable across runs and machines of
    // the same endianness: the key of the bake cache.
    uint64_t Hash() const;
};

}  // namespace kd
