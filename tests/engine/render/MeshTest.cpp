#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "engine/core/Engine.h"
#include "engine/render/Effects.h"

namespace kd {
namespace {

struct Shape {
    const char* name;
    std::function<MeshData()> build;
    Vec3 min, max;
};

// Every built-in shape: a closed or flat surface of the documented size, with unit normals and
// every triangle's visible side facing out (the side culling keeps).
TEST(RenderMesh, PrimitivesHaveDocumentedBoundsAndOutwardWinding) {
    const Shape shapes[] = {
        {"Box", [] { return meshes::Box(); }, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"Sphere", [] { return meshes::Sphere(); }, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"Capsule", [] { return meshes::Capsule(); }, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {"Cylinder", [] { return meshes::Cylinder(); }, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {"Plane", [] { return meshes::Plane(); }, {-5, 0, -5}, {5, 0, 5}},
        {"RoundedBox", [] { return meshes::RoundedBox(0.1f); }, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    };
    for (const Shape& s : shapes) {
        SCOPED_TRACE(s.name);
        MeshData m = s.build();
        ASSERT_GT(m.TriangleCount(), 0u);
        ASSERT_EQ(m.indices.size() % 3, 0u);
        Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
        for (const Vertex& v : m.vertices) {
            lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
            hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
            EXPECT_NEAR(v.normal.Magnitude(), 1.0f, 1e-3f);
        }
        for (float d : {lo.x - s.min.x, lo.y - s.min.y, lo.z - s.min.z, hi.x - s.max.x, hi.y - s.max.y, hi.z - s.max.z})
            EXPECT_NEAR(d, 0.0f, 1e-3f);
        int inward = 0;
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            ASSERT_LT(m.indices[i + 2], m.vertices.size());
            Vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position, c = m.vertices[m.indices[i + 2]].position;
            Vec3 face = Vec3::Cross(b - a, c - a);
            if (face.SqrMagnitude() < 1e-12f) continue;  // degenerate slivers at poles
            // Convex shapes around the origin: out is away from the centre (the plane: up).
            Vec3 out = std::string(s.name) == "Plane" ? Vec3::Up() : (a + b + c) / 3.0f;
            inward += Vec3::Dot(face, out) <= 0;
        }
        EXPECT_EQ(inward, 0);
    }
}

// The shadow pass culls the back faces of meshes marked closed, which is only right when they are
// watertight: welded by position, every edge is walked once each way by triangles of some area.
// The tessellations include the coarse ones drawn for far and tiny shapes.
TEST(RenderMesh, ClosedShapesAreWatertightWithoutSlivers) {
    const std::pair<const char*, std::function<MeshData()>> shapes[] = {
        {"Box", [] { return meshes::Box(); }},
        {"Sphere", [] { return meshes::Sphere(); }},
        {"Sphere 8x5", [] { return meshes::Sphere(8, 5); }},
        {"Capsule", [] { return meshes::Capsule(); }},
        {"Capsule 7x1", [] { return meshes::Capsule(7, 1); }},
        {"Cylinder 7", [] { return meshes::Cylinder(7); }},
        {"RoundedBox", [] { return meshes::RoundedBox(0.1f, 1); }},
    };
    for (const auto& [name, build] : shapes) {
        SCOPED_TRACE(name);
        MeshData m = build();
        EXPECT_TRUE(m.closed);
        std::vector<uint32_t> weld(m.vertices.size());
        for (size_t i = 0; i < m.vertices.size(); ++i) {
            weld[i] = static_cast<uint32_t>(i);
            for (size_t j = 0; j < i; ++j)
                if (Vec3::Distance(m.vertices[i].position, m.vertices[j].position) < 1e-4f) {
                    weld[i] = weld[j];
                    break;
                }
        }
        std::map<std::pair<uint32_t, uint32_t>, int> edges;  // directed, welded
        for (size_t t = 0; t < m.indices.size(); t += 3) {
            Vec3 a = m.vertices[m.indices[t]].position, b = m.vertices[m.indices[t + 1]].position, c = m.vertices[m.indices[t + 2]].position;
            EXPECT_GT(Vec3::Cross(b - a, c - a).SqrMagnitude(), 1e-10f) << "triangle " << t / 3 << " has no area";
            for (int k = 0; k < 3; ++k) ++edges[{weld[m.indices[t + k]], weld[m.indices[t + (k + 1) % 3]]}];
        }
        int unmatched = 0;
        for (const auto& [edge, count] : edges) {
            auto back = edges.find({edge.second, edge.first});
            unmatched += count != 1 || back == edges.end() || back->second != 1;
        }
        EXPECT_EQ(unmatched, 0);
    }
    EXPECT_FALSE(meshes::Plane().closed) << "a plane casts from both faces";
    EXPECT_FALSE(meshes::FromTriangles({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}, {0, 1, 2}).closed);
}

TEST(RenderMesh, RoundedBoxCornersAreRoundedByTheRadius) {
    MeshData m = meshes::RoundedBox(0.2f, 4);
    // No vertex reaches the cube's corner: the farthest lies on the corner sphere of radius 0.2
    // centred at (0.3, 0.3, 0.3).
    float far = 0;
    for (const Vertex& v : m.vertices) far = std::max(far, v.position.Magnitude());
    const Vec3 core{0.3f, 0.3f, 0.3f}, corner{0.5f, 0.5f, 0.5f};
    EXPECT_NEAR(far, core.Magnitude() + 0.2f, 1e-3f);
    EXPECT_LT(far, corner.Magnitude() - 0.05f);
}

TEST(RenderMesh, FromTrianglesGivesFlatNormalsAndDropsBadIndices) {
    const std::vector<Vec3> p = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    MeshData m = meshes::FromTriangles(p, {0, 1, 2, 0, 1, 7, -1, 0, 1, 2});
    ASSERT_EQ(m.TriangleCount(), 1u) << "out-of-range triangles and a trailing partial one are dropped";
    for (const Vertex& v : m.vertices) {
        EXPECT_NEAR(v.normal.y, 1.0f, 1e-6f) << "Cross((0,0,1), (1,0,0)) is up";
        EXPECT_EQ(v.uv.x, v.position.x);
        EXPECT_EQ(v.uv.y, v.position.z);
    }
}

// The effect is simulated headless (no GL): births follow the rate, deaths the lifetime.
TEST(RenderParticles, RateAndLifetimeBoundTheLiveCount) {
    Engine engine;
    GameObject* o = engine.CreateObject("Fx");
    o->SetPosition({2, 0, 0});
    auto* fx = o->AddComponent<ParticleEffect>();
    fx->rate = 10;
    fx->lifetime = 1;
    fx->speed = 1;
    fx->radius = 0.5f;
    for (int i = 0; i < 30; ++i) fx->Simulate(0.1f);
    EXPECT_NEAR(static_cast<int>(fx->Particles().size()), 10, 1);
    for (const auto& p : fx->Particles()) {
        EXPECT_LT(p.age, 1.0f);
        if (p.age > 0) {
            EXPECT_GT(p.position.y, 0.0f) << "particles rise";
        }
        EXPECT_LE(Vec3::Distance({p.position.x, 0, p.position.z}, {2, 0, 0}), 0.5f + 0.2f * p.age + 1e-4f);
    }
    fx->Simulate(5.0f);  // a long frame neither floods nor keeps the dead
    EXPECT_LE(fx->Particles().size(), 11u);
    fx->emitting = false;
    fx->Simulate(1.0f);
    EXPECT_TRUE(fx->Particles().empty());

    // Paused game (time scale 0): frozen.
    fx->emitting = true;
    Time::SetTimeScale(0);
    for (int i = 0; i < 10; ++i) engine.Frame(0.1f);
    EXPECT_TRUE(fx->Particles().empty());
    Time::SetTimeScale(1);
    for (int i = 0; i < 10; ++i) engine.Frame(0.1f);
    EXPECT_FALSE(fx->Particles().empty());
}

}  // namespace
}  // namespace kd
