// CPU-side triangle meshes: the primitive shapes scene objects are built from, and static meshes
// from authored vertex and index lists. The back end uploads them once and draws them many times.
//
// Winding: a triangle's visible side is the one that Cross(b - a, c - a) points out of (Math.h's
// cross product). Every builder here follows it; Orient() fixes a mesh whose normals are right but
// whose winding is not.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace kd {

struct Vertex {
    Vec3 position;
    Vec3 normal;  // unit, pointing out of the surface
    Vec2 uv;
};

struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;  // three per triangle
    // Watertight with outward winding: only its front faces can be nearest to a light, so the
    // shadow pass may cull the rest. Open meshes (planes, authored level meshes) cast from both sides.
    bool closed = false;
    size_t TriangleCount() const { return indices.size() / 3; }
};

// The built-in shapes. Sizes are in metres before the object's scale.
namespace meshes {
// 1 x 1 x 1 cube centred on the origin, each face its own four vertices.
MeshData Box();
// Diameter 1, centred on the origin.
MeshData Sphere(int slices = 24, int stacks = 16);
// Along Y: height 2 overall (hemispheres included), radius 0.5.
MeshData Capsule(int slices = 24, int capStacks = 8);
// Along Y: height 2, radius 0.5, capped.
MeshData Cylinder(int slices = 24);
// 10 x 10 square in the XZ plane facing +Y, uv 0..1 across it.
MeshData Plane();
// 1 x 1 x 1 cube whose edges and corners are rounded with `radius` (clamped to 0..0.5).
MeshData RoundedBox(float radius = 0.1f, int edgeSegments = 3);
// A faceted mesh from triangles (three indices each; out-of-range triangles are dropped): every
// triangle gets its own vertices and flat normal, uv is the planar XZ position.
MeshData FromTriangles(const std::vector<Vec3>& positions, const std::vector<int>& indices);
}  // namespace meshes

// Re-winds every triangle so its visible side agrees with its vertices' normals.
void Orient(MeshData& mesh);

}  // namespace kd
