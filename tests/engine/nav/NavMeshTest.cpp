/*
 * Checks the mesh itself: paths across it, nearest-point sampling, the disk cache and the box
 * geometry a bake is made from. The fixture tests bake through the service into a cache folder of
 * their own, and LastSource tells whether a mesh was computed or read back. The order of bakes
 * matters there, since each one can leave a file that a later bake with the same geometry and
 * settings picks up. Other tests build a NavGeometry by hand and pass it to Bake, leaving the
 * scene's surfaces out of it.
 */
#include "engine/nav/NavMesh.h"

#include <filesystem>
#include <fstream>

#include "engine/nav/NavCache.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/nav/NavHarness.h"

namespace kd::test {
namespace {

using NavMeshTest = NavFixture;

TEST_F(NavMeshTest, PathGoesAroundAnObstacle) {
    Floor();
    Wall({0, 0, 0}, {0.4f, 2, 8});
    ASSERT_TRUE(nav->Bake());
    // The cache folder is new for each test, so a first bake can't find a stored mesh.
    EXPECT_EQ(nav->mesh().LastSource(), NavBakeSource::Baked);
    EXPECT_GT(nav->mesh().PolygonCount(), 0);

    std::vector<Vec3> corners;
    ASSERT_TRUE(nav->mesh().FindPath({-4, 0, 0}, {4, 0, 0}, corners));
    ASSERT_GE(corners.size(), 3u) << "a straight line would cross the wall";
    EXPECT_LT(Flat(corners.front(), {-4, 0, 0}), 0.05f);
    EXPECT_LT(Flat(corners.back(), {4, 0, 0}), 0.05f);
    float length = 0;
    for (size_t i = 1; i < corners.size(); ++i) {
        length += Vec3::Distance(corners[i - 1], corners[i]);
        // Every corner keeps the agent radius off the wall's footprint.
        const Vec3 c = corners[i];
        // Being clear along one axis is enough, since a corner beyond the wall's end may have any
        // x. The margin is 0.25, a little under the 0.3 radius the other tests count on, which
        // leaves room for rounding.
        EXPECT_TRUE(std::abs(c.x) >= 0.2f + 0.25f || std::abs(c.z) >= 4.0f + 0.25f) << Str(c);
    }
    // Around the end of the wall and back: at least 2 * sqrt(4^2 + 4^2).
    EXPECT_GT(length, 11.0f);
}

TEST_F(NavMeshTest, GeometrySourcesJoinTheSceneBake) {
    // A stand-in for level colliders: a floor, and a wall from its south edge to z = 4.
    nav->AddGeometrySource([](NavGeometry& g) { g.AddBox(Mat4::Translate({0, -0.1f, 0}), {20, 0.2f, 20}, true); });
    // Centred at z = -3 and 14 long, it runs from -10, the floor's edge, to 4. With no way round
    // the south, the path has to pass the north end.
    nav->AddGeometrySource([](NavGeometry& g) { g.AddBox(Mat4::Translate({0, 1, -3}), {0.4f, 2, 14}, false); });
    // Returns the largest z among the path's corners, which shows how far north it had to go to
    // get round. The start value of -100 lies below the whole floor.
    auto northmost = [this] {
        std::vector<Vec3> corners;
        EXPECT_TRUE(nav->mesh().FindPath({-4, 0, 0}, {4, 0, 0}, corners));
        float z = -100;
        for (Vec3 c : corners) z = std::max(z, c.z);
        return z;
    };
    engine.NotifySceneLoaded();
    ASSERT_TRUE(nav->mesh().IsBaked());
    const float roundTheSourceWall = northmost();
    // The wall ends at 4, so the turn comes one agent radius beyond it, near 4.3.
    EXPECT_GT(roundTheSourceWall, 4.0f);
    EXPECT_LT(roundTheSourceWall, 5.0f);
    // Surfaces and sources add up: a surface wall carrying on to z = 8 sends the path further round.
    Wall({0, 0, 6}, {0.4f, 2, 4});
    // The new wall covers z from 4 to 8 and joins the first without a gap. Had surfaces replaced
    // the sources, there would be no walkable floor left and this bake would fail.
    ASSERT_TRUE(nav->Bake());
    const float roundBoth = northmost();
    EXPECT_GT(roundBoth, 8.0f);
    EXPECT_LT(roundBoth, 9.0f);
}

TEST_F(NavMeshTest, PathToAnUnreachableIslandEndsAtTheNearestReachablePoint) {
    Floor(5);
    Box("Island", {20, 0, 0}, {4, 0.2f, 4});
    ASSERT_TRUE(nav->Bake());
    std::vector<Vec3> corners;
    // False with corners filled in means a partial path: both ends are on the mesh but not
    // connected, as the floor stops at x = 5 and the island starts at 18.
    EXPECT_FALSE(nav->mesh().FindPath({0, 0, 0}, {20, 0, 0}, corners));
    ASSERT_FALSE(corners.empty());
    EXPECT_NEAR(corners.back().x, 5.0f - 0.3f, 0.2f) << "ends at the main floor's edge facing the island";
    // Either end off the mesh: nothing.
    EXPECT_FALSE(nav->mesh().FindPath({0, 0, 0}, {50, 0, 50}, corners));
    // The vector still held the partial path from above, so this also shows that a failed call
    // clears old corners.
    EXPECT_TRUE(corners.empty());
    EXPECT_FALSE(nav->mesh().FindPath({50, 0, 50}, {0, 0, 0}, corners));
    EXPECT_TRUE(corners.empty());
}

TEST_F(NavMeshTest, SamplePositionFindsTheNearestNavigablePoint) {
    Floor();
    Wall({0, 0, 0}, {2, 2, 2});
    // A flat obstacle lying flush on the floor is carved out too.
    Box("Rug", {5, 0.01f, 5}, {2, 0.01f, 2}, false);
    // A raised walkable platform with a ramp-free step taller than the climb.
    Box("Stage", {-6, 1.0f, -6}, {3, 1.0f, 3});
    ASSERT_TRUE(nav->Bake());

    struct Case {
        const char* what;
        Vec3 point;
        float maxDistance;
        bool found;
        Vec3 expect;  // checked across, when found
        float tol;
    };
    // The mesh keeps 0.3 away from obstacles: the wall's side at x = 1 gives 1.3 and the rug's
    // side at x = 6 gives 6.3. The point 3 m up fails because the floor is out of its 1 m reach,
    // though directly below.
    const Case cases[] = {
        {"on open floor", {3, 0, -3}, 0.5f, true, {3, 0, -3}, 0.05f},
        {"above the floor", {3, 1.0f, -3}, 1.5f, true, {3, 0, -3}, 0.05f},
        {"inside an obstacle: pushed out past its side plus the radius", {0.9f, 0, 0}, 2.0f, true, {1.3f, 0, 0}, 0.2f},
        {"on the flush obstacle", {5.9f, 0, 5}, 2.0f, true, {6.3f, 0, 5}, 0.2f},
        {"on the platform", {-6, 1.0f, -6}, 0.5f, true, {-6, 1.0f, -6}, 0.05f},
        {"too far for the distance given", {3, 3, -3}, 1.0f, false, {}, 0},
        {"beyond the floor", {30, 0, 0}, 5.0f, false, {}, 0},
        {"negative distance", {3, 0, -3}, -1.0f, false, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts far from any expected point, so a call that reports success without writing a
        // result fails the checks.
        Vec3 out{99, 99, 99};
        ASSERT_EQ(nav->mesh().SamplePosition(c.point, c.maxDistance, out), c.found);
        if (!c.found) continue;
        EXPECT_LT(Flat(out, c.expect), c.tol) << Str(out);
        // Flat ignores height, so y is checked by itself; this is what tells the platform at 1.0
        // from the floor beneath it.
        EXPECT_NEAR(out.y, c.expect.y, 0.03f) << Str(out);
    }
}

TEST_F(NavMeshTest, NothingWalkableClearsTheMesh) {
    EXPECT_FALSE(nav->Bake()) << "no surfaces";
    EXPECT_FALSE(nav->mesh().IsBaked());
    GameObject* floor = Floor();
    ASSERT_TRUE(nav->Bake());
    // Only an obstacle: the previous mesh is dropped, not kept.
    NavGeometry g;
    g.AddBox(Mat4::Translate({0, 1, 0}), {4, 2, 4}, false);
    // This overload bakes only what it is given, so the floor still standing in the scene doesn't
    // help.
    EXPECT_FALSE(nav->Bake(g));
    EXPECT_FALSE(nav->mesh().IsBaked());
    EXPECT_EQ(nav->mesh().LastSource(), NavBakeSource::None);
    std::vector<Vec3> corners;
    Vec3 out;
    EXPECT_FALSE(nav->mesh().FindPath({0, 0, 0}, {1, 0, 1}, corners));
    EXPECT_FALSE(nav->mesh().SamplePosition({0, 0, 0}, 10, out));
    // Malformed input from a geometry provider is refused, not read out of bounds.
    NavGeometry bad;
    bad.AddBox(Mat4::Identity(), {4, 0.2f, 4}, true);
    // A box of 12 triangles can use 36 vertices at most, so index 999 points past the end.
    bad.indices.back() = 999;
    EXPECT_FALSE(nav->Bake(bad));
    EXPECT_EQ(LogCount("index is out of range"), 1);
    // Disabled surfaces and inactive objects are not baked.
    floor->GetComponent<NavSurface>()->SetEnabled(false);
    EXPECT_TRUE(nav->CollectSurfaces().Empty());
    floor->GetComponent<NavSurface>()->SetEnabled(true);
    // Six faces of two triangles each. CollectSurfaces is asked directly, so the effect of each
    // switch shows without a bake.
    EXPECT_EQ(nav->CollectSurfaces().TriangleCount(), 12u);
    floor->SetActive(false);
    EXPECT_TRUE(nav->CollectSurfaces().Empty());
}

// The hedge stands between the agent and the goal the test gives it, at x = 4. The text is loaded
// twice unchanged, and the cache test relies on both loads giving the same geometry and so the
// same key.
constexpr const char* kLevel = R"({
  "name": "Yard",
  "objects": [
    { "name": "Ground", "position": [0, -0.1, 0],
      "components": [ { "type": "NavSurface", "size": [20, 0.2, 20] } ] },
    { "name": "Hedge", "position": [0, 1, 0],
      "components": [ { "type": "NavSurface", "size": [0.4, 2, 8], "walkable": false } ] },
    { "name": "Shed", "position": [4, 1, 3], "rotation": [0, 30, 0],
      "components": [ { "type": "NavSurface", "size": [1, 2, 1], "walkable": false } ] },
    { "name": "Kid", "position": [-4, 0, 0],
      "components": [ { "type": "NavMeshAgent", "speed": 2, "stoppingDistance": 0.5, "radius": 0.25 } ] }
  ]
})";

// At 800 m the floor is forty times as wide as the fixture's usual 20 m. The bake has to log that
// it widened its voxels and still keep the 2 m thick wall, which the path from x = -300 to 300 has
// to go round.
TEST_F(NavMeshTest, AVeryLargeLevelIsBakedCoarserRatherThanRefused) {
    NavGeometry g;
    g.AddBox(Mat4::Translate({0, -0.1f, 0}), {800, 0.2f, 800}, true);
    g.AddBox(Mat4::Translate({0, 1, 0}), {2, 2, 40}, false);
    NavMesh m;
    ASSERT_TRUE(m.Bake(g, {}, NavCache("")));
    EXPECT_EQ(LogCount("voxels widened"), 1);
    std::vector<Vec3> corners;
    ASSERT_TRUE(m.FindPath({-300, 0, 0}, {300, 0, 0}, corners));
    EXPECT_GE(corners.size(), 3u) << "still goes round the wall";
}

TEST_F(NavMeshTest, SceneLoadBakesAndTheSecondLoadComesFromTheCache) {
    ASSERT_TRUE(engine.scenes().LoadTextNow(kLevel, "Yard"));
    // Each fault is reported with its text even if the load succeeded, so a component or field
    // that was not taken in doesn't go unnoticed.
    for (const auto& f : engine.scenes().LastFaults()) ADD_FAILURE() << f.Format();
    ASSERT_TRUE(nav->mesh().IsBaked());
    EXPECT_EQ(nav->mesh().LastSource(), NavBakeSource::Baked);
    const uint64_t key = nav->mesh().Key();
    // A second NavCache on the same folder gives the same path, as PathOf depends on the folder
    // and the key.
    ASSERT_TRUE(std::filesystem::exists(NavCache(cache.str()).PathOf(key)));
    std::vector<Vec3> baked;
    ASSERT_TRUE(nav->mesh().FindPath({-4, 0, 0}, {6, 0, 4}, baked));
    const int polys = nav->mesh().PolygonCount();

    // The scene's agent got its fields and walks on the baked mesh.
    auto kid = engine.FindPath("Kid")->GetComponent<NavMeshAgent>();
    ASSERT_TRUE(kid);
    EXPECT_EQ(kid->speed, 2.0f);
    ASSERT_TRUE(kid->isOnNavMesh());
    ASSERT_TRUE(kid->SetDestination({4, 0, 0}));
    ASSERT_TRUE(RunUntil(15, [&] { return kid->hasArrived(); }));

    // Loading the same level again (switching away and back) reads the cached bake.
    ASSERT_TRUE(engine.scenes().LoadTextNow(kLevel, "Yard"));
    ASSERT_TRUE(nav->mesh().IsBaked());
    EXPECT_EQ(nav->mesh().LastSource(), NavBakeSource::Cache);
    EXPECT_EQ(nav->mesh().Key(), key);
    EXPECT_EQ(nav->mesh().PolygonCount(), polys);
    std::vector<Vec3> cached;
    ASSERT_TRUE(nav->mesh().FindPath({-4, 0, 0}, {6, 0, 4}, cached));
    ASSERT_EQ(cached.size(), baked.size());
    // Compared exactly and not within a tolerance: a mesh read back from disk has to give the very
    // same corners.
    for (size_t i = 0; i < cached.size(); ++i) EXPECT_EQ(cached[i], baked[i]);
    EXPECT_EQ(nav->AgentCount(), 1u) << "the old scene's agent left the crowd";

    // Moving one box is different geometry: a fresh bake under another key.
    GameObject* shed = engine.FindPath("Shed");
    shed->SetPosition({4, 1, 2});
    ASSERT_TRUE(nav->Bake());
    EXPECT_EQ(nav->mesh().LastSource(), NavBakeSource::Baked);
    EXPECT_NE(nav->mesh().Key(), key);
    // So are other settings for the same boxes.
    shed->SetPosition({4, 1, 3});
    nav->settings.agentRadius = 0.5f;
    ASSERT_TRUE(nav->Bake());
    EXPECT_EQ(nav->mesh().LastSource(), NavBakeSource::Baked);
    EXPECT_NE(nav->mesh().Key(), key);
    // Boxes and settings now match the first load again. Its file is still there because the bakes
    // in between were stored under other keys.
    nav->settings = {};
    ASSERT_TRUE(nav->Bake());
    EXPECT_EQ(nav->mesh().LastSource(), NavBakeSource::Cache);

    // A scene without surfaces has no mesh.
    ASSERT_TRUE(engine.scenes().LoadTextNow(R"({"name": "Menu", "objects": [{"name": "Canvas"}]})", "Menu"));
    EXPECT_FALSE(nav->mesh().IsBaked());
}

TEST_F(NavMeshTest, DamagedCacheFilesAreBakedAgainAndReplaced) {
    Floor();
    ASSERT_TRUE(nav->Bake());
    const std::string file = NavCache(cache.str()).PathOf(nav->mesh().Key());
    // Measured while the file is intact; the damage below and the check of the rewritten file both
    // use it.
    const auto size = std::filesystem::file_size(file);

    // Each step damages the file as the previous round left it, so the loop below relies on every
    // bake putting a whole file back.
    const std::function<void()> damage[] = {
        [&] { std::filesystem::resize_file(file, size / 2); },  // cut short
        [&] {                                                    // a flipped byte in the tile
            std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
            f.seekg(static_cast<std::streamoff>(size - 10));
            // XOR with 0xff flips all eight bits, so the byte differs from the stored one whatever
            // it was.
            const char byte = static_cast<char>(f.get() ^ 0xff);
            // Reading moved the position on by one, and a file stream has to be repositioned
            // between reading and writing anyway.
            f.seekp(static_cast<std::streamoff>(size - 10));
            f.put(byte);
        },
        [&] { std::ofstream(file, std::ios::binary | std::ios::trunc) << "not a mesh"; },
    };
    for (const auto& d : damage) {
        d();
        ASSERT_TRUE(nav->Bake());
        EXPECT_EQ(nav->mesh().LastSource(), NavBakeSource::Baked);
        EXPECT_EQ(std::filesystem::file_size(file), size) << "rewritten whole";
        // The second bake shows that the replacement can be read, not just that it has the right
        // size.
        ASSERT_TRUE(nav->Bake());
        EXPECT_EQ(nav->mesh().LastSource(), NavBakeSource::Cache);
    }
}

TEST_F(NavMeshTest, CacheDirFollowsTheEnvironment) {
    EXPECT_EQ(CacheDir(), cache.str());
    {
        // Each override lasts to the end of its block, so the next block starts again from the
        // fixture's settings. The order tested is KINDAY_CACHE_DIR, then XDG_CACHE_HOME, then
        // HOME.
        ScopedEnv noOverride("KINDAY_CACHE_DIR", nullptr);
        ScopedEnv xdg("XDG_CACHE_HOME", "/tmp/xdg");
        EXPECT_EQ(CacheDir(), "/tmp/xdg/kinday");
    }
    {
        ScopedEnv noOverride("KINDAY_CACHE_DIR", nullptr);
        ScopedEnv noXdg("XDG_CACHE_HOME", nullptr);
        ScopedEnv home("HOME", "/home/someone");
        EXPECT_EQ(CacheDir(), "/home/someone/.cache/kinday");
    }
    // Outside any block on purpose: these three have to stay unset until the bakes at the end have
    // run.
    ScopedEnv noOverride("KINDAY_CACHE_DIR", nullptr);
    ScopedEnv noXdg("XDG_CACHE_HOME", nullptr);
    ScopedEnv noHome("HOME", nullptr);
    EXPECT_EQ(CacheDir(), "");
    // No cache folder at all: bakes still work, every time from scratch.
    NavGeometry g;
    g.AddBox(Mat4::Translate({0, -0.1f, 0}), {10, 0.2f, 10}, true);
    NavMesh m;
    ASSERT_TRUE(m.Bake(g));
    ASSERT_TRUE(m.Bake(g));
    // The second bake has the same geometry, so with a cache folder it would have been read from
    // there.
    EXPECT_EQ(m.LastSource(), NavBakeSource::Baked);
}

TEST(NavGeometryTest, BoxesFaceOutwardsAndHashByContent) {
    // Mirrored and rotated boxes still have their top facing up, so they are walkable.
    for (Vec3 scale : {Vec3{1, 1, 1}, Vec3{-1, 1, 1}, Vec3{1, -1, 1}}) {
        NavGeometry g;
        // A negative scale on one axis reverses the winding of the triangles and so their normals.
        // AddBox has to make up for that, or the top would face down.
        g.AddBox(Mat4::TRS({0, -0.1f, 0}, Quat::Euler(0, 37, 0), scale), {8, 0.2f, 8}, true);
        ASSERT_EQ(g.TriangleCount(), 12u);
        int up = 0;
        for (size_t t = 0; t < g.TriangleCount(); ++t) {
            const Vec3 a = g.vertices[g.indices[t * 3]], b = g.vertices[g.indices[t * 3 + 1]],
                       c = g.vertices[g.indices[t * 3 + 2]];
            // Adds one for each triangle whose normal points almost straight up. Sides give a y of
            // about 0 and the bottom -1, so only the two top triangles count.
            up += Vec3::Normalized(Vec3::Cross(b - a, c - a)).y > 0.99f;
        }
        EXPECT_EQ(up, 2) << "scale " << Str(scale);
        NavMesh m;
        EXPECT_TRUE(m.Bake(g, {}, NavCache("")));
    }
    NavGeometry a, b;
    a.AddBox(Mat4::Identity(), {1, 1, 1}, true);
    b.AddBox(Mat4::Identity(), {1, 1, 1}, true);
    EXPECT_EQ(a.Hash(), b.Hash());
    // Walkability is part of the content, spelled out or not.
    NavGeometry c;
    c.AddBox(Mat4::Identity(), {1, 1, 1}, false);
    EXPECT_NE(a.Hash(), c.Hash());
    // Writes out a flag of 1 for every triangle, which says the same as adding the box as
    // walkable, so the hash must not change.
    b.walkable.assign(b.TriangleCount(), 1);
    EXPECT_EQ(a.Hash(), b.Hash());
    // Appending keeps flags lined up with triangles.
    NavGeometry d = a;
    d.Append(c);
    // Twelve triangles from each box. Index 12 is the first of the appended box, so a flag of 0
    // there shows that nothing has shifted, and only that box is listed as an obstacle.
    ASSERT_EQ(d.walkable.size(), 24u);
    EXPECT_EQ(d.walkable[0], 1);
    EXPECT_EQ(d.walkable[12], 0);
    EXPECT_EQ(d.obstacles.size(), 1u);
}

}  // namespace
}  // namespace kd::test
