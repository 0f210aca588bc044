/*
 * Builds a small scene from JSON text and runs it under the physics step to check that the values
 * in the text reach the components. SceneBuilder turns the text into objects, the engine adopts
 * them, and a walker is then driven through a trigger zone while a ball drops onto the mesh
 * ground. Some fields are read back directly; others show only in the outcome, such as where the
 * ball rests or how far a ray travels.
 */
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/SceneFile.h"
#include "tests/engine/physics/PhysicsHarness.h"

namespace kd::test {
namespace {

class PhysicsSceneDataTest : public PhysicsFixture {};

// Scene files bind the physics components by their field names; a scene built from text behaves
// like the same scene built in code.
TEST_F(PhysicsSceneDataTest, ScenesSetEveryColliderAndBodyField) {
    // Both ground triangles are wound so that the cross product of their edges points along +y,
    // the side the walker and the ball stand on.
    const char* text = R"({
      "name": "Yard",
      "objects": [
        { "name": "Ground", "tag": "Ground", "position": [0, 0, 0], "components": [
            { "type": "MeshCollider", "vertices": [[-10, 0, -10], [10, 0, -10], [10, 0, 10], [-10, 0, 10]],
              "indices": [0, 3, 2, 0, 2, 1] } ] },
        { "name": "Zone", "position": [0, 1, 4], "components": [
            { "type": "BoxCollider", "isTrigger": true, "size": [4, 2, 1], "center": [0, 0, 0] } ] },
        { "name": "Walker", "position": [0, 0, 0], "components": [
            { "type": "CharacterController", "radius": 0.4, "height": 1.6, "center": [0, 0.8, 0],
              "stepOffset": 0.2, "slopeLimit": 40 } ] },
        { "name": "Ball", "position": [3, 4, 0], "components": [
            { "type": "SphereCollider", "radius": 0.25 },
            { "type": "Rigidbody", "mass": 3, "drag": 0.5, "angularDrag": 1, "useGravity": true,
              "isKinematic": false, "freezeRotation": true } ] },
        { "name": "Post", "position": [-3, 0, 0], "components": [
            { "type": "CapsuleCollider", "radius": 0.2, "height": 3, "center": [0, 1.5, 0] } ] }
      ]
    })";
    BuiltScene scene = SceneBuilder(KINDAY_CONTENT_DIR).BuildText(text, "yard.json");
    ASSERT_TRUE(scene.parsed);
    for (const SceneFault& f : scene.faults) ADD_FAILURE() << f.Format();
    engine.Adopt(std::move(scene.roots));

    auto* walker = engine.FindPath("Walker")->GetComponent<CharacterController>().Get();
    ASSERT_NE(walker, nullptr);
    EXPECT_FLOAT_EQ(walker->radius, 0.4f);
    EXPECT_FLOAT_EQ(walker->stepOffset, 0.2f);
    EXPECT_FLOAT_EQ(walker->slopeLimit, 40);
    auto* body = engine.FindPath("Ball")->GetComponent<Rigidbody>().Get();
    EXPECT_FLOAT_EQ(body->mass, 3);
    EXPECT_TRUE(body->freezeRotation);
    auto* zoneEvents = engine.FindPath("Zone")->AddComponent<EventRecorder>();

    // The zone spans z 3.5 to 4.5 and the walker's radius is 0.4, so it enters near z = 3.1 and is
    // clear past 4.9. At 2 m/s the loop has to cover more than 2.45 s for the exit to be seen.
    for (int i = 0; i < 180; ++i) {
        engine.Frame(kFrame);
        walker->SimpleMove({0, 0, 2});
    }
    EXPECT_EQ(zoneEvents->enters, 1);
    EXPECT_EQ(zoneEvents->exits, 1);
    EXPECT_TRUE(walker->isGrounded()) << "on the mesh ground";
    EXPECT_NEAR(engine.FindPath("Ball")->Position().y, 0.25f, 0.02f) << "the ball rests on the mesh at its radius";

    RaycastHit hit;
    // The ray starts 2 m in front of the post's axis, so a radius of 0.2 leaves 1.8 m to the
    // surface.
    ASSERT_TRUE(physics->Raycast({-3, 1, -2}, {0, 0, 1}, 5, hit));
    EXPECT_EQ(hit.gameObject, engine.FindPath("Post"));
    EXPECT_NEAR(hit.distance, 1.8f, 1e-3f) << "the capsule's radius came from the scene";
}

}  // namespace
}  // namespace kd::test
