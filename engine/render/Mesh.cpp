/*
 * Builds the primitive meshes and turns raw triangle lists into meshes. The solids append vertices
 * with outward normals, add indices without regard to winding, and finish with Orient, which
 * settles the winding from those normals. So Orient must run after the last index is added, and a
 * wrong normal would also turn its triangle around. Lists from outside go the other way: their
 * winding gives the normal.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>

namespace kd {
namespace {

constexpr float kTau = 2.0f * Mathf::kPi;

// Corners must go round the outline in order, since the split runs along the a-c diagonal.
void Quad(MeshData& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

// Rings of a surface of revolution about Y: each ring is (radius, y, normal y-tilt) sampled over
// `slices` + 1 columns (the seam is duplicated so uv can wrap). Consecutive rings are stitched.
struct Ring {
    float radius, y;
    float nr, ny;  // normal in the (radial, Y) plane
    float v;
};
// Indices start from the vertices already in the mesh, so several parts can share one MeshData.
// The last column repeats the first one's position with u = 1 instead of 0.
void Revolve(MeshData& m, const std::vector<Ring>& rings, int slices) {
    const uint32_t base = static_cast<uint32_t>(m.vertices.size());
    for (const Ring& r : rings) {
        for (int j = 0; j <= slices; ++j) {
            float t = kTau * static_cast<float>(j) / static_cast<float>(slices);
            float c = std::cos(t), s = std::sin(t);
            m.vertices.push_back({{r.radius * c, r.y, r.radius * s},
                                  Vec3::Normalized({r.nr * c, r.ny, r.nr * s}),
                                  {static_cast<float>(j) / static_cast<float>(slices), r.v}});
        }
    }
    const uint32_t cols = static_cast<uint32_t>(slices) + 1;
    // A ring of radius zero is a pole: the half of each quad that has two corners there has no
    // area and is left out, as it would cost a software vertex stage a triangle for nothing.
    auto pole = [&](uint32_t ring) { return rings[ring].radius < 1e-5f; };
    // Each quad lies between ring i and ring i + 1. The first triangle has two corners on ring i +
    // 1, the second two on ring i, so each is dropped when that ring is a pole. With 8 slices and
    // 5 sphere rings, the two end bands give 8 triangles each and the two middle ones 16 each, 48
    // in all.
    for (uint32_t i = 0; i + 1 < rings.size(); ++i)
        for (uint32_t j = 0; j < static_cast<uint32_t>(slices); ++j) {
            uint32_t a = base + i * cols + j, b = a + cols;
            if (!pole(i + 1)) m.indices.insert(m.indices.end(), {a, b, b + 1});
            if (!pole(i)) m.indices.insert(m.indices.end(), {a, b + 1, a + 1});
        }
}

// The cap has its own vertices, so its flat normal is not shared with a side wall and the rim
// stays a hard edge. The repeated last rim vertex lets the fan close without wrapping the index.
void Disc(MeshData& m, float y, float radius, float ny, int slices) {
    const uint32_t centre = static_cast<uint32_t>(m.vertices.size());
    m.vertices.push_back({{0, y, 0}, {0, ny, 0}, {0.5f, 0.5f}});
    for (int j = 0; j <= slices; ++j) {
        float t = kTau * static_cast<float>(j) / static_cast<float>(slices);
        m.vertices.push_back({{radius * std::cos(t), y, radius * std::sin(t)},
                              {0, ny, 0},
                              {0.5f + 0.5f * std::cos(t), 0.5f + 0.5f * std::sin(t)}});
    }
    for (uint32_t j = 0; j < static_cast<uint32_t>(slices); ++j)
        m.indices.insert(m.indices.end(), {centre, centre + 1 + j, centre + 2 + j});
}

}  // namespace

void Orient(MeshData& mesh) {
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const Vertex& a = mesh.vertices[mesh.indices[i]];
        const Vertex& b = mesh.vertices[mesh.indices[i + 1]];
        const Vertex& c = mesh.vertices[mesh.indices[i + 2]];
        // The cross product points to the side from which the corners run counter-clockwise. If it
        // opposes the summed vertex normals, swapping two corners flips the triangle; one without
        // area gives 0 and stays as it is.
        Vec3 face = Vec3::Cross(b.position - a.position, c.position - a.position);
        if (Vec3::Dot(face, a.normal + b.normal + c.normal) < 0) std::swap(mesh.indices[i + 1], mesh.indices[i + 2]);
    }
}

namespace meshes {

MeshData Box() {
    MeshData m;
    const Vec3 normals[6] = {Vec3::Right(), Vec3::Left(), Vec3::Up(), Vec3::Down(), Vec3::Forward(), Vec3::Back()};
    for (Vec3 n : normals) {
        // u must not be parallel to the normal, or the cross product would be zero and the face
        // would collapse to a line. Four vertices per face, 24 in all, keep the edges sharp.
        Vec3 u = std::fabs(n.y) > 0.5f ? Vec3::Right() : Vec3::Up();
        Vec3 v = Vec3::Cross(n, u);
        const uint32_t base = static_cast<uint32_t>(m.vertices.size());
        const Vec2 corners[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
        for (Vec2 c : corners) m.vertices.push_back({n * 0.5f + u * c.x + v * c.y, n, {c.x + 0.5f, c.y + 0.5f}});
        Quad(m, base, base + 1, base + 2, base + 3);
    }
    Orient(m);
    m.closed = true;
    return m;
}

MeshData Sphere(int slices, int stacks) {
    slices = std::max(slices, 3);
    // One stack would be just two poles with no triangles between them.
    stacks = std::max(stacks, 2);
    std::vector<Ring> rings;
    for (int i = 0; i <= stacks; ++i) {
        // phi runs from the top pole to the bottom one, so (sin, cos) is both the outward normal
        // and, halved, the position on a sphere of radius 0.5.
        float phi = Mathf::kPi * static_cast<float>(i) / static_cast<float>(stacks);
        float s = std::sin(phi), c = std::cos(phi);
        rings.push_back({0.5f * s, 0.5f * c, s, c, static_cast<float>(i) / static_cast<float>(stacks)});
    }
    MeshData m;
    Revolve(m, rings, slices);
    Orient(m);
    m.closed = true;
    return m;
}

// Spans y from -1 to 1 at radius 0.5. The upper cap ends at y = 0.5 and the lower one begins at y
// = -0.5, both with level normals; stitching those two rings makes the straight side, which takes
// v from 0.25 to 0.75.
MeshData Capsule(int slices, int capStacks) {
    slices = std::max(slices, 3);
    capStacks = std::max(capStacks, 1);
    const float r = 0.5f, half = 0.5f;  // hemisphere centres at +-half
    std::vector<Ring> rings;
    for (int i = 0; i <= capStacks; ++i) {
        float phi = 0.5f * Mathf::kPi * static_cast<float>(i) / static_cast<float>(capStacks);
        float s = std::sin(phi), c = std::cos(phi);
        rings.push_back({r * s, half + r * c, s, c, 0.5f * static_cast<float>(i) / static_cast<float>(capStacks) * 0.5f});
    }
    for (int i = 0; i <= capStacks; ++i) {
        float phi = 0.5f * Mathf::kPi * (1.0f + static_cast<float>(i) / static_cast<float>(capStacks));
        float s = std::sin(phi), c = std::cos(phi);
        rings.push_back({r * s, -half + r * c, s, c, 0.75f + 0.25f * static_cast<float>(i) / static_cast<float>(capStacks)});
    }
    MeshData m;
    Revolve(m, rings, slices);
    Orient(m);
    m.closed = true;
    return m;
}

MeshData Cylinder(int slices) {
    slices = std::max(slices, 3);
    MeshData m;
    // Radius 0.5 and height 2; both rings have purely radial normals, so the side shades round
    // while the discs stay flat.
    Revolve(m, {{0.5f, 1.0f, 1, 0, 0}, {0.5f, -1.0f, 1, 0, 1}}, slices);
    Disc(m, 1.0f, 0.5f, 1.0f, slices);
    Disc(m, -1.0f, 0.5f, -1.0f, slices);
    Orient(m);
    m.closed = true;
    return m;
}

// A 10 x 10 sheet facing up. Unlike the solids, it leaves `closed` at its default.
MeshData Plane() {
    MeshData m;
    const float h = 5.0f;
    m.vertices = {{{-h, 0, -h}, Vec3::Up(), {0, 0}},
                  {{h, 0, -h}, Vec3::Up(), {1, 0}},
                  {{h, 0, h}, Vec3::Up(), {1, 1}},
                  {{-h, 0, h}, Vec3::Up(), {0, 1}}};
    Quad(m, 0, 1, 2, 3);
    Orient(m);
    return m;
}

// Lays a grid on each face of a unit cube, then pulls every point onto the rounded surface. A
// radius of 0.5 leaves no flat part and gives a sphere.
MeshData RoundedBox(float radius, int edgeSegments) {
    const float r = Mathf::Clamp(radius, 0.0f, 0.5f);
    const float inner = 0.5f - r;
    edgeSegments = std::max(edgeSegments, 1);
    // Grid coordinates across a face: the flat middle is one span; each rounded strip is sampled
    // so that the normals step in even angles up to the 45 degrees where the next face takes over.
    std::vector<float> grid;
    for (int k = edgeSegments; k >= 1; --k)
        grid.push_back(-inner - r * std::tan(0.25f * Mathf::kPi * static_cast<float>(k) / static_cast<float>(edgeSegments)));
    grid.push_back(-inner);
    grid.push_back(inner);
    for (int k = 1; k <= edgeSegments; ++k)
        grid.push_back(inner + r * std::tan(0.25f * Mathf::kPi * static_cast<float>(k) / static_cast<float>(edgeSegments)));

    MeshData m;
    const Vec3 normals[6] = {Vec3::Right(), Vec3::Left(), Vec3::Up(), Vec3::Down(), Vec3::Forward(), Vec3::Back()};
    const uint32_t n = static_cast<uint32_t>(grid.size());
    for (Vec3 face : normals) {
        Vec3 u = std::fabs(face.y) > 0.5f ? Vec3::Right() : Vec3::Up();
        Vec3 v = Vec3::Cross(face, u);
        const uint32_t base = static_cast<uint32_t>(m.vertices.size());
        for (uint32_t i = 0; i < n; ++i)
            for (uint32_t j = 0; j < n; ++j) {
                Vec3 p = face * 0.5f + u * grid[i] + v * grid[j];
                // core is the nearest point of the inner box, and the vertex lies r away from it
                // towards p. The cube corner (0.5, 0.5, 0.5) with r = 0.1 has its core at 0.4 on
                // each axis and lands at about 0.458. Neighbouring faces get the same position and
                // normal along their shared edge, so no crease shows.
                Vec3 core{Mathf::Clamp(p.x, -inner, inner), Mathf::Clamp(p.y, -inner, inner), Mathf::Clamp(p.z, -inner, inner)};
                Vec3 dir = Vec3::Normalized(p - core);
                // Without rounding p and core coincide and give no direction, so the face normal
                // stands in.
                if (r <= 0) dir = face;
                m.vertices.push_back({core + dir * r + (r <= 0 ? p - core : Vec3::Zero()), dir,
                                      {grid[i] + 0.5f, grid[j] + 0.5f}});
            }
        for (uint32_t i = 0; i + 1 < n; ++i)
            for (uint32_t j = 0; j + 1 < n; ++j) Quad(m, base + i * n + j, base + (i + 1) * n + j, base + (i + 1) * n + j + 1, base + i * n + j + 1);
    }
    Orient(m);
    m.closed = true;
    return m;
}

// Corners are not shared, so each triangle is flat shaded. Orient is not needed, as the normal
// already follows the caller's winding, which therefore decides the facing side.
MeshData FromTriangles(const std::vector<Vec3>& positions, const std::vector<int>& indices) {
    MeshData m;
    const int count = static_cast<int>(positions.size());
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        int ia = indices[i], ib = indices[i + 1], ic = indices[i + 2];
        // Only the triangle with a bad index is skipped. One or two leftover indices at the end
        // are ignored, so 7 indices give at most two triangles.
        if (ia < 0 || ib < 0 || ic < 0 || ia >= count || ib >= count || ic >= count) continue;
        Vec3 a = positions[ia], b = positions[ib], c = positions[ic];
        Vec3 normal = Vec3::Normalized(Vec3::Cross(b - a, c - a));
        const uint32_t base = static_cast<uint32_t>(m.vertices.size());
        // Texture coordinates are the plain x and z position, a projection from above, so they do
        // not change with height.
        for (Vec3 p : {a, b, c}) m.vertices.push_back({p, normal, {p.x, p.z}});
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
    }
    return m;
}

}  // namespace meshes
}  // namespace kd
