/*
 * Collects triangles and obstacle prisms for a navigation bake and digests them into one number.
 * AddBox feeds AddTriangle twelve triangles per box and adds a footprint when the box is solid;
 * Append joins two sets by shifting indices. The flag list may be shorter than the triangle list,
 * so code that extends it pads with 1 first, and Hash reads missing flags as 1.
 */
#include "engine/nav/NavGeometry.h"

#include <algorithm>
#include <cstring>

namespace kd {

namespace {

// Andrew's monotone chain over the xz plane.
std::vector<Vec3> HullXZ(std::vector<Vec3> points) {
    std::sort(points.begin(), points.end(), [](Vec3 a, Vec3 b) { return a.x < b.x || (a.x == b.x && a.z < b.z); });
    auto cross = [](Vec3 o, Vec3 a, Vec3 b) { return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x); };
    std::vector<Vec3> hull(points.size() * 2);
    size_t k = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
        // The pop above also drops collinear and repeated points, so corners that project onto
        // each other count once.
        hull[k++] = points[i];
    }
    for (size_t i = points.size() - 1, lower = k + 1; i > 0; --i) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i - 1]) <= 0) --k;
        hull[k++] = points[i - 1];
    }
    // The upper chain ends on the point the lower one started from, so the last entry is a
    // duplicate.
    hull.resize(k > 1 ? k - 1 : k);
    return hull;
}

struct Fnv {
    uint64_t h = 1469598103934665603ull;
    void Bytes(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) {
            h ^= p[i];
            h *= 1099511628211ull;
        }
    }
    template <class T>
    void Value(const T& v) {
        Bytes(&v, sizeof v);
    }
};

}  // namespace

void NavGeometry::AddTriangle(Vec3 a, Vec3 b, Vec3 c, bool isWalkable) {
    const int base = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), {a, b, c});
    // Flags are spelled out from the first solid-only triangle on, aligned with the ones before.
    const bool flagged = !isWalkable || !walkable.empty();
    // This runs before the new indices go in, so the count covers older triangles only: two
    // walkable ones and then a solid one give {1, 1}, then {1, 1, 0}.
    if (flagged) walkable.resize(TriangleCount(), 1);
    indices.insert(indices.end(), {base, base + 1, base + 2});
    if (flagged) walkable.push_back(isWalkable ? 1 : 0);
}

void NavGeometry::AddBox(const Mat4& localToWorld, Vec3 size, bool isWalkable) {
    const Vec3 h = size * 0.5f;
    Vec3 c[8];
    // Bits 0, 1 and 2 of i choose the sign of x, y and z: corner 5 is (+x, -y, +z).
    for (int i = 0; i < 8; ++i)
        c[i] = localToWorld.TransformPoint({i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z});
    const Vec3 centre = localToWorld.TransformPoint(Vec3::Zero());
    static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                         {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    for (const auto& f : kFaces) {
        Vec3 a = c[f[0]], b = c[f[1]], d = c[f[2]], e = c[f[3]];
        const Vec3 faceCentre = (a + b + d + e) * 0.25f;
        // Scale and mirroring change the winding, so orient each face by where it lies.
        if (Vec3::Dot(Vec3::Cross(b - a, d - a), faceCentre - centre) < 0) std::swap(b, e);
        // Both triangles share the diagonal a-d, which the swap of b and e leaves in place while
        // reversing the winding.
        AddTriangle(a, b, d, isWalkable);
        AddTriangle(a, d, e, isWalkable);
    }
    if (!isWalkable) {
        NavObstacle o;
        o.footprint = HullXZ({c, c + 8});
        o.minY = o.maxY = c[0].y;
        for (Vec3 p : c) {
            o.minY = std::min(o.minY, p.y);
            o.maxY = std::max(o.maxY, p.y);
        }
        // A box without thickness seen from above collapses to a line of two points, which
        // encloses nothing to carve.
        if (o.footprint.size() >= 3) obstacles.push_back(std::move(o));
    }
}

void NavGeometry::Append(const NavGeometry& other) {
    const int base = static_cast<int>(vertices.size());
    const size_t before = TriangleCount();
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
    for (int i : other.indices) indices.push_back(i + base);
    if (!walkable.empty() || !other.walkable.empty()) {
        // Pads this side, copies the other's flags, then pads its tail: three unflagged triangles
        // plus two flagged {0} give {1, 1, 1, 0, 1}.
        walkable.resize(before, 1);
        walkable.insert(walkable.end(), other.walkable.begin(), other.walkable.end());
        walkable.resize(TriangleCount(), 1);
    }
    obstacles.insert(obstacles.end(), other.obstacles.begin(), other.obstacles.end());
}

uint64_t NavGeometry::Hash() const {
    Fnv f;
    // Each count goes in ahead of its data, so moving an element from one list to the next changes
    // the digest.
    f.Value(vertices.size());
    f.Bytes(vertices.data(), vertices.size() * sizeof(Vec3));
    f.Value(indices.size());
    f.Bytes(indices.data(), indices.size() * sizeof(int));
    // Missing flags mean walkable, so spell them out: equal geometry must hash equal.
    for (size_t i = 0; i < TriangleCount(); ++i) f.Value(static_cast<uint8_t>(i < walkable.size() ? walkable[i] : 1));
    f.Value(obstacles.size());
    for (const NavObstacle& o : obstacles) {
        f.Value(o.footprint.size());
        f.Bytes(o.footprint.data(), o.footprint.size() * sizeof(Vec3));
        f.Value(o.minY);
        f.Value(o.maxY);
    }
    return f.h;
}

}  // namespace kd
