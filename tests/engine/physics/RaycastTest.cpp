/*
 * Exercises ray queries against box, sphere and mesh colliders, and the list of triangles taken
 * from static level geometry. Each test builds its own small scene through the fixture's engine,
 * runs frames or a transform sync where a query depends on it, then compares hits with distances
 * worked out from the sizes placed. A single RaycastHit is reused within a test, so its fields are
 * read only after a query asserted to succeed. The fixture's teardown also fails a test if
 * anything was logged at error level or above.
 */
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/PhysicsHarness.h"

namespace kd::test {
namespace {

class PhysicsRaycastTest : public PhysicsFixture {};

TEST_F(PhysicsRaycastTest, LineFromBehindATriggerReportsTheWallItsPointAndNormal) {
    GameObject* wall = Box("Wall", {0, 1.5f, 5}, {4, 3, 1}, "Wall");  // faces at z = 4.5 and 5.5
    GameObject* zone = Trigger("Zone", {0, 1, 2}, {2, 2, 2});
    Step(1);

    RaycastHit hit;
    ASSERT_TRUE(physics->Raycast({0, 1, 0}, {0, 0, 1}, 20, hit));
    EXPECT_EQ(hit.gameObject, wall);
    EXPECT_EQ(hit.collider, wall->GetComponent<BoxCollider>().Get());
    EXPECT_TRUE(hit.gameObject->CompareTag("Wall"));
    EXPECT_TRUE(Near(hit.point, {0, 1, 4.5f}, 1e-3f));
    EXPECT_TRUE(Near(hit.normal, {0, 0, -1}, 1e-3f));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_EQ(hit.rigidbody, nullptr);

    // From the far side, at a slant: the other face, its own normal.
    ASSERT_TRUE(physics->Raycast({1, 1, 8}, Vec3{-0.2f, 0, -1} * 3, 20, hit));
    EXPECT_EQ(hit.gameObject, wall);
    // The direction is not unit length, yet only its heading counts: from z = 8 to the face at 5.5
    // is 2.5 m, and x drifts 0.2 per metre of z, giving 1 - 0.5 = 0.5.
    EXPECT_TRUE(Near(hit.point, {1 - 0.2f * 2.5f, 1, 5.5f}, 1e-3f));
    EXPECT_TRUE(Near(hit.normal, {0, 0, 1}, 1e-3f));

    // Asked for, the trigger is the first thing on the line.
    ASSERT_TRUE(physics->Raycast({0, 1, 0}, {0, 0, 1}, 20, hit, true));
    EXPECT_EQ(hit.gameObject, zone);
    EXPECT_NEAR(hit.point.z, 1, 1e-3f);

    // The near face is at 4.5, so 4.4 ends 0.1 m short. The zone's face at z = 1 is well within
    // reach, so this miss also relies on triggers being skipped by default.
    EXPECT_FALSE(physics->Raycast({0, 1, 0}, {0, 0, 1}, 4.4f)) << "too short to reach";
    EXPECT_FALSE(physics->Raycast({0, 1, 0}, {0, 0, -1}, 20)) << "nothing behind";
    EXPECT_FALSE(physics->Raycast({0, 1, 0}, {0, 0, 0}, 20)) << "no direction";
}

TEST_F(PhysicsRaycastTest, SeesCollidersAtTheirCurrentPlaceAndReportsTheColliderOfABody) {
    GameObject* crate = Box("Crate", {0, 0, 3}, {1, 1, 1});
    Step(1);
    RaycastHit hit;
    ASSERT_TRUE(physics->Raycast({0, 0, 0}, {0, 0, 1}, 10, hit));
    crate->SetPosition({10, 0, 3});  // moved by a script after this frame's query
    // No frame runs between the move and the next query, so the new position has to be passed on
    // by hand.
    physics->SyncTransforms();
    EXPECT_FALSE(physics->Raycast({0, 0, 0}, {0, 0, 1}, 10, hit));
    ASSERT_TRUE(physics->Raycast({10, 0, 0}, {0, 0, 1}, 10, hit));
    EXPECT_EQ(hit.gameObject, crate);
    crate->SetPosition({20, 0, 3});
    Step(1);  // the next frame's first query sees it, whether or not the frame held a fixed step
    EXPECT_FALSE(physics->Raycast({10, 0, 0}, {0, 0, 1}, 10));
    EXPECT_TRUE(physics->Raycast({20, 0, 0}, {0, 0, 1}, 10));

    // A body carrying two colliders: the line names the one it met.
    GameObject* cart = engine.CreateObject("Cart");
    cart->SetPosition({-10, 0, 5});
    cart->AddComponent<BoxCollider>()->center = {0, 0, 0};
    auto* nose = cart->AddComponent<SphereCollider>();
    nose->center = {3, 0, 0};
    nose->radius = 0.5f;
    auto* body = cart->AddComponent<Rigidbody>();
    // Without this the cart would start to fall during the step, and the distances below assume it
    // stays put.
    body->useGravity = false;
    Step(1);
    ASSERT_TRUE(physics->Raycast({-7, 0, 0}, {0, 0, 1}, 10, hit));
    EXPECT_EQ(hit.collider, nose);
    EXPECT_EQ(hit.rigidbody, body);
    // The sphere's centre is at x = -10 + 3 = -7, z = 5, so a line through it meets the surface at
    // 5 - 0.5 = 4.5.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    ASSERT_TRUE(physics->Raycast({-10, 0, 0}, {0, 0, 1}, 10, hit));
    EXPECT_EQ(hit.collider, cart->GetComponent<BoxCollider>().Get());

    // Neither a frame nor a sync follows, so the disabling itself must take the sphere out of
    // queries.
    nose->SetEnabled(false);
    EXPECT_FALSE(physics->Raycast({-7, 0, 0}, {0, 0, 1}, 10)) << "a disabled collider is gone at once";
}

TEST_F(PhysicsRaycastTest, MeshColliderBlocksLinesAndBodies) {
    GameObject* ground = engine.CreateObject("Ground");
    ground->SetPosition({0, 1, 0});
    auto* mesh = ground->AddComponent<MeshCollider>();
    mesh->vertices = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    // The quad is split along the diagonal x = z: the first triangle covers the half where z > x,
    // the second the half where x > z.
    mesh->indices = {0, 3, 2, 0, 2, 1};
    GameObject* ball = engine.CreateObject("Ball");
    ball->SetPosition({1, 3, 1});
    ball->AddComponent<SphereCollider>()->radius = 0.25f;
    ball->AddComponent<Rigidbody>();
    Seconds(2);
    // The mesh lies at y = 1 and the ball's radius is 0.25, hence 1.25.
    EXPECT_NEAR(ball->Position().y, 1.25f, 0.02f) << "resting on the mesh";

    RaycastHit hit;
    ASSERT_TRUE(physics->Raycast({-2, 5, -2}, {0, -1, 0}, 10, hit));
    EXPECT_EQ(hit.collider, mesh);
    EXPECT_TRUE(Near(hit.point, {-2, 1, -2}, 1e-3f));
    // Either sign is accepted; only a vertical normal is required.
    EXPECT_NEAR(std::fabs(hit.normal.y), 1, 1e-3f);

    // Bad triangles are dropped with a warning; the good one still counts.
    mesh->indices = {0, 3, 2, 0, 2, 9};
    Step(1);
    EXPECT_TRUE(physics->Raycast({-2, 5, 2}, {0, -1, 0}, 10)) << "triangle 0, 3, 2 is still there";
    EXPECT_FALSE(physics->Raycast({2, 5, -2}, {0, -1, 0}, 10)) << "triangle 0, 2, 9 is not";
    // A warning ranks below error, so it does not trip the teardown check.
    EXPECT_TRUE(Log::Get().Contains("indices out of range"));
}

TEST_F(PhysicsRaycastTest, StaticTrianglesCoverSolidBoxesAndMeshesOnly) {
    GameObject* block = Box("Block", {1, 2, 3}, {2, 1, 4});
    block->SetRotation(Quat::Euler(0, 30, 0));
    GameObject* plate = engine.CreateObject("Plate");
    plate->SetPosition({0, 5, 0});
    auto* mesh = plate->AddComponent<MeshCollider>();
    mesh->vertices = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    mesh->indices = {0, 1, 2};
    // None of these is static level geometry.
    Trigger("Zone", {0, 0, 0}, {1, 1, 1});
    Box("Falling", {5, 5, 5}, {1, 1, 1})->AddComponent<Rigidbody>();
    Box("Door", {5, 5, 7}, {1, 2, 0.1f})->AddComponent<Rigidbody>()->isKinematic = true;
    Box("Hidden", {6, 5, 5}, {1, 1, 1})->SetActive(false);
    Box("Off", {7, 5, 5}, {1, 1, 1})->GetComponent<BoxCollider>()->SetEnabled(false);
    // Solid, enabled and without a body, this one is left out for its shape alone.
    engine.CreateObject("Ball")->AddComponent<SphereCollider>();

    const std::vector<Vec3> tris = physics->StaticTriangles();
    // Six faces of two triangles for the block plus one for the plate, at three corners each: 39
    // points.
    ASSERT_EQ(tris.size(), (12 + 1) * 3u);
    int boxTris = 0;
    for (size_t i = 0; i < tris.size(); i += 3) {
        const Vec3 a = tris[i], b = tris[i + 1], c = tris[i + 2];
        const Vec3 n = Vec3::Cross(b - a, c - a);
        // The block spans y = 1.5 to 2.5, so a triangle lying wholly at y = 5 can only be the
        // plate.
        if (a.y == 5 && b.y == 5 && c.y == 5) {
            EXPECT_GT(n.y, 0) << "the plate as authored: facing up";
            continue;
        }
        ++boxTris;
        // Each corner is a corner of the turned block; each face points away from its middle.
        for (Vec3 p : {a, b, c}) {
            // Undoing the block's turn and position leaves plain half extents to compare: 1, 0.5
            // and 2.
            Vec3 local = block->InverseTransformPoint(p);
            EXPECT_NEAR(std::fabs(local.x), 1, 1e-4f);
            EXPECT_NEAR(std::fabs(local.y), 0.5f, 1e-4f);
            EXPECT_NEAR(std::fabs(local.z), 2, 1e-4f);
        }
        // The vector runs from the block's middle to the triangle's centroid; a positive dot
        // product means the winding faces outwards.
        EXPECT_GT(Vec3::Dot(n, (a + b + c) / 3 - block->Position()), 0);
    }
    EXPECT_EQ(boxTris, 12);
}

}  // namespace
}  // namespace kd::test
