// The crowd benchmark: its random streams and placements against the reference values, a short day
// in each mode passing its own checks, and the engine behaviours the day depends on (walkers that
// pass through each other, trigger exits on time, a mesh made from given polygons).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "bench/CrowdScenario.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavService.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsHarness.h"

namespace kd::test {
namespace {

constexpr float kDt = 1.0f / 60.0f;

TEST(CrowdStreamTest, StreamsAndPlacementsMatchTheReferenceValues) {
    EXPECT_EQ(crowd::Mix32(1048576u), 0x2fbd3c8fu);
    struct Case {
        uint32_t kind;
        uint32_t state;
        uint32_t next[3];
        double u[3];
    };
    const Case cases[] = {
        {1, 0xaa00bdffu, {3088266066u, 1054685833u, 1247707732u}, {0.719042976, 0.245563181, 0.290504594}},
        {2, 0x6fe8d9d5u, {4158251312u, 2682815183u, 3314749922u}, {0.968168329, 0.624641586, 0.771775358}},
        {3, 0x6d1ecc52u, {6946697u, 1912767316u, 3658946211u}, {0.001617404, 0.445350845, 0.851914801}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        crowd::Stream s(12345, c.kind, 0);
        EXPECT_EQ(s.state, c.state);
        crowd::Stream t = s;
        for (uint32_t n : c.next) EXPECT_EQ(s.Next(), n);
        for (double u : c.u) EXPECT_NEAR(t.U(), u, 1e-9);
    }

    float x, z;
    crowd::Stream walker(12345, 1, 0);
    crowd::FreePoint(walker, 49, 2.0, x, z);
    EXPECT_NEAR(x, 21.46621f, 1e-4f);
    EXPECT_NEAR(z, -24.93481f, 1e-4f);
    EXPECT_EQ(static_cast<int>(std::floor(20 * walker.U())), 5);
    crowd::Stream trigger(12345, 2, 0);
    crowd::FreePoint(trigger, 47, 2.5, x, z);
    EXPECT_NEAR(x, 44.00782f, 1e-4f);
    EXPECT_NEAR(z, 11.71631f, 1e-4f);
    crowd::Stream routine(12345, 3, 0);
    EXPECT_NEAR(0.1 + 1.9 * routine.U(), 0.103073, 1e-6);
}

// Rejection sampling has to skip points near an obstacle, or walkers would spawn inside boxes.
TEST(CrowdStreamTest, FreePointsKeepClearOfEveryObstacle) {
    const float coords[6] = {-35, -21, -7, 7, 21, 35};
    for (uint32_t i = 0; i < 500; ++i) {
        crowd::Stream s(777, 1, i);
        float x, z;
        crowd::FreePoint(s, 49, 2.0, x, z);
        ASSERT_LE(std::fabs(x), 49.0f);
        ASSERT_LE(std::fabs(z), 49.0f);
        for (float cx : coords)
            for (float cz : coords) ASSERT_GE(std::max(std::fabs(x - cx), std::fabs(z - cz)), 2.0f) << x << ", " << z;
    }
}

// A short day in each mode: the run's own checks (paths end at markers, distance walked, walkers on
// the ground and clear of boxes, trigger books balanced against geometry, routine timing) all hold.
TEST(CrowdDayTest, AShortDayPassesItsChecksInBothModes) {
    for (bool agents : {false, true}) {
        SCOPED_TRACE(agents ? "agents" : "path queries");
        crowd::Params p;
        p.walkers = 40;
        p.triggers = 30;
        p.routines = 20;
        p.frames = 900;
        p.agents = agents;
        const crowd::Result r = crowd::Run(p);
        for (const std::string& f : r.failures) ADD_FAILURE() << f;
        EXPECT_EQ(r.frameMs.size(), 900u);
        EXPECT_GT(r.arrivals, 0);
        EXPECT_EQ(r.pathQueries, r.arrivals + p.walkers);  // one for each start, one per arrival
        EXPECT_GT(r.enters, 0);
        EXPECT_GE(r.enters, r.leaves);
        EXPECT_GT(r.toggles, 0);
        EXPECT_GT(crowd::MedianMs(r), 0.0);
        EXPECT_GE(crowd::P95Ms(r), crowd::MedianMs(r));
    }
}

// Two movers walk head-on along x. Blocking each other is the default; a crowd's walkers pass.
TEST(CrowdEngineTest, MoversPassThroughEachOtherOnlyWhenToldTo) {
    for (bool collides : {true, false}) {
        SCOPED_TRACE(collides ? "collides" : "passes");
        Engine engine;
        engine.clock().fixedDeltaTime = kDt;
        engine.AddService<Physics>();
        GameObject* ground = engine.CreateObject("Ground");
        ground->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->size = {20, 1, 20};
        CharacterController* movers[2];
        for (int i = 0; i < 2; ++i) {
            GameObject* o = engine.CreateObject(i ? "Right" : "Left");
            o->SetPosition({i ? 1.0f : -1.0f, 0, 0});
            movers[i] = o->AddComponent<CharacterController>();
            movers[i]->center = {0, 0.9f, 0};
            movers[i]->collidesWithMoving = collides;
        }
        engine.Frame(kDt);
        for (int f = 0; f < 60; ++f) {
            movers[0]->Move({2 * kDt, -0.01f, 0});
            movers[1]->Move({-2 * kDt, -0.01f, 0});
            engine.Frame(kDt);
        }
        const float left = movers[0]->gameObject()->Position().x, right = movers[1]->gameObject()->Position().x;
        if (collides) {
            EXPECT_GE(right - left, 0.59f);
        } else {
            EXPECT_NEAR(left, 1.0f, 0.01f);
            EXPECT_NEAR(right, -1.0f, 0.01f);
        }
    }
}

// A mover walking straight through a trigger box, in at one face and out at the opposite one, must
// get its exit as soon as it is clear of the box, not when the broadphase drops the pair later.
TEST(CrowdEngineTest, AWalkerThroughATriggerLeavesAsSoonAsItIsClear) {
    Engine engine;
    engine.clock().fixedDeltaTime = kDt;
    engine.AddService<Physics>();
    GameObject* ground = engine.CreateObject("Ground");
    ground->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->size = {20, 1, 20};
    GameObject* zone = engine.CreateObject("Zone");
    zone->SetPosition({0, 1, 0});
    auto* box = zone->AddComponent<BoxCollider>();
    box->size = {2, 2, 2};
    box->isTrigger = true;
    auto* events = zone->AddComponent<EventRecorder>();
    GameObject* walker = engine.CreateObject("Walker");
    walker->SetPosition({0.2f, 0, 3});
    auto* mover = walker->AddComponent<CharacterController>();
    mover->center = {0, 0.9f, 0};

    float enteredGap = -1, leftGap = -1;
    for (int f = 0; f < 120 && leftGap < 0; ++f) {
        mover->Move({0, -0.01f, -3.5f * kDt});
        engine.Frame(kDt);
        // How far the capsule's side is past the box's faces, when it is outside; negative inside.
        const float gap = std::fabs(walker->Position().z) - 1 - mover->radius;
        if (events->enters == 1 && enteredGap < -0.5f) enteredGap = gap;
        if (events->exits == 1) leftGap = gap;
        if (events->enters == 0) enteredGap = -1;
    }
    EXPECT_EQ(events->enters, 1);
    ASSERT_EQ(events->exits, 1) << "never left";
    EXPECT_LE(enteredGap, 0.0f);
    EXPECT_GE(leftGap, 0.0f);
    EXPECT_LE(leftGap, 3.5f * kDt + 0.005f) << "left well after it was clear";
}

// A ring of eight 2 m squares round a 2 m hole.
void Ring(std::vector<Vec3>& vertices, std::vector<int>& polygons, bool flip) {
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) vertices.push_back({static_cast<float>(2 * i - 3), 0, static_cast<float>(2 * j - 3)});
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1) continue;
            const int a = j * 4 + i;
            if (flip) polygons.insert(polygons.end(), {4, a, a + 1, a + 5, a + 4});
            else polygons.insert(polygons.end(), {4, a, a + 4, a + 5, a + 1});
        }
}

TEST(CrowdEngineTest, AMeshFromPolygonsRoutesRoundItsHoleEitherWinding) {
    for (bool flip : {false, true}) {
        SCOPED_TRACE(flip ? "flipped" : "as laid out");
        std::vector<Vec3> vertices;
        std::vector<int> polygons;
        Ring(vertices, polygons, flip);
        NavMesh mesh;
        ASSERT_TRUE(mesh.BuildFromPolygons(vertices, polygons));
        EXPECT_EQ(mesh.PolygonCount(), 8);
        std::vector<Vec3> path;
        ASSERT_TRUE(mesh.FindPath({-2, 0, 0}, {2, 0, 0.2f}, path));
        ASSERT_GE(path.size(), 3u);  // straight across would go through the hole
        EXPECT_TRUE(Near(path.back(), {2, 0, 0.2f}, 1e-3f));
        for (size_t i = 1; i + 1 < path.size(); ++i)
            EXPECT_TRUE(Near({std::fabs(path[i].x), 0, std::fabs(path[i].z)}, {1, 0, 1}, 1e-3f)) << "turns at a hole corner";
        Vec3 out;
        EXPECT_FALSE(mesh.SamplePosition({0, 0, 0}, 0.5f, out)) << "the hole is not walkable";
    }
}

TEST(CrowdEngineTest, MalformedPolygonsAreRefused) {
    Log::Get().SetEchoLevel(LogLevel::Off);
    const std::vector<Vec3> square = {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}};
    struct Case {
        const char* what;
        std::vector<Vec3> vertices;
        std::vector<int> polygons;
    };
    const Case cases[] = {
        {"no polygons", square, {}},
        {"two corners", square, {2, 0, 1}},
        {"seven corners", square, {7, 0, 1, 2, 3, 0, 1, 2}},
        {"index out of range", square, {4, 0, 1, 2, 9}},
        {"count runs past the end", square, {4, 0, 1, 2}},
        {"no vertices", {}, {3, 0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavMesh mesh;
        std::vector<Vec3> vertices;
        std::vector<int> polygons;
        Ring(vertices, polygons, false);
        ASSERT_TRUE(mesh.BuildFromPolygons(vertices, polygons));
        EXPECT_FALSE(mesh.BuildFromPolygons(c.vertices, c.polygons));
        EXPECT_FALSE(mesh.IsBaked()) << "the old mesh is dropped";
    }
}

// Two agents swap places along a corridor; told not to avoid, they walk the straight line.
TEST(CrowdEngineTest, AgentsThatDoNotAvoidWalkStraightThroughEachOther) {
    for (bool avoid : {true, false}) {
        SCOPED_TRACE(avoid ? "avoiding" : "not avoiding");
        Engine engine;
        auto* nav = engine.AddService<NavService>(engine);
        ASSERT_TRUE(nav->UsePolygons({{-10, 0, -3}, {-10, 0, 3}, {10, 0, 3}, {10, 0, -3}}, {4, 0, 1, 2, 3}));
        NavMeshAgent* agents[2];
        for (int i = 0; i < 2; ++i) {
            GameObject* o = engine.CreateObject("Agent");
            o->SetPosition({i ? 6.0f : -6.0f, 0, 0});
            agents[i] = o->AddComponent<NavMeshAgent>();
            agents[i]->avoidOthers = avoid;
        }
        engine.Frame(kDt);
        agents[0]->SetDestination({6, 0, 0});
        agents[1]->SetDestination({-6, 0, 0});
        float sideways = 0;
        for (int f = 0; f < 300; ++f) {
            engine.Frame(kDt);
            for (NavMeshAgent* a : agents) sideways = std::max(sideways, std::fabs(a->gameObject()->Position().z));
        }
        if (avoid) {
            EXPECT_GT(sideways, 0.1f);
        } else {
            EXPECT_LT(sideways, 1e-3f);
        }
        EXPECT_TRUE(Near(agents[0]->gameObject()->Position(), {6, 0, 0}, 0.1f));
        EXPECT_TRUE(Near(agents[1]->gameObject()->Position(), {-6, 0, 0}, 0.1f));
    }
}

}  // namespace
}  // namespace kd::test
