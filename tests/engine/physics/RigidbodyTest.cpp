#include <cmath>

#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/PhysicsHarness.h"

namespace kd::test {
namespace {

// Counts fixed steps, so expectations can follow the per-step drag formula exactly.
class StepCounter : public Component {
    KD_COMPONENT(StepCounter)

public:
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

class PhysicsBodyTest : public PhysicsFixture {
protected:
    // A free-floating 1 m crate (no gravity, so only what the test applies acts on it).
    Rigidbody* Crate(Vec3 position, float mass = 1) {
        GameObject* go = Box("Crate", position, {1, 1, 1});
        auto* body = go->AddComponent<Rigidbody>();
        body->mass = mass;
        body->useGravity = false;
        return body;
    }
};

TEST_F(PhysicsBodyTest, DragFollowsTheGamesPerStepRule) {
    struct Row {
        float drag, seconds, atMost, atLeast;
    };
    // Pushed to 10 m/s: drag 5 has all but stopped it after 3 s; drag 0.05 has barely slowed it.
    for (Row row : {Row{5, 3, 0.01f, 0}, Row{0.05f, 1, 10, 9.4f}, Row{0, 1, 10, 10}}) {
        SCOPED_TRACE(row.drag);
        Rigidbody* body = Crate({0, 10, 0});
        body->drag = row.drag;
        auto* counter = body->gameObject()->AddComponent<StepCounter>();
        body->AddForce({10, 0, 0}, ForceMode::VelocityChange);
        Seconds(row.seconds);
        const float speed = body->velocity().Magnitude();
        EXPECT_LE(speed, row.atMost + 1e-4f);
        EXPECT_GE(speed, row.atLeast - 1e-4f);
        const float expected = 10 * std::pow(1 / (1 + row.drag * 0.02f), static_cast<float>(counter->steps));
        EXPECT_NEAR(speed, expected, 1e-3f * 10);
        Destroy(body->gameObject());
        Step(1);
    }
}

TEST_F(PhysicsBodyTest, ForceModesAndTorquesChangeVelocityByTheirRules) {
    struct Row {
        const char* name;
        ForceMode mode;
        Vec3 push;
        Vec3 expectedVelocity;  // after exactly one 0.02 s step, mass 2
    };
    for (Row row : {Row{"force", ForceMode::Force, {100, 0, 0}, {1, 0, 0}}, Row{"acceleration", ForceMode::Acceleration, {100, 0, 0}, {2, 0, 0}},
                    Row{"impulse", ForceMode::Impulse, {0, 4, 0}, {0, 2, 0}}, Row{"velocity change", ForceMode::VelocityChange, {0, 0, 3}, {0, 0, 3}}}) {
        SCOPED_TRACE(row.name);
        Rigidbody* body = Crate({0, 20, 0}, 2);
        Step(1);
        body->AddForce(row.push, row.mode);
        engine.Frame(0.02f);  // exactly one fixed step
        EXPECT_TRUE(Near(body->velocity(), row.expectedVelocity, 1e-4f)) << body->velocity();
        Destroy(body->gameObject());
        Step(1);
    }

    // Own axes: turned a quarter about y, its forward is world +x.
    Rigidbody* body = Crate({0, 20, 0});
    body->gameObject()->SetRotation(Quat::Euler(0, 90, 0));
    body->AddRelativeForce({0, 0, 2}, ForceMode::VelocityChange);
    body->AddRelativeTorque({0, 0, 1}, ForceMode::VelocityChange);
    engine.Frame(0.02f);
    EXPECT_TRUE(Near(body->velocity(), body->gameObject()->Forward() * 2, 1e-4f));
    EXPECT_TRUE(Near(body->angularVelocity(), body->gameObject()->Forward() * (1 / (1 + 0.05f * 0.02f)), 1e-3f));

    // Frozen rotation ignores torques; a spinning body turns.
    body->SetAngularVelocity({0, 2, 0});
    body->freezeRotation = true;
    const Quat before = body->gameObject()->Rotation();
    body->AddTorque({0, 50, 0}, ForceMode::Impulse);
    Seconds(0.5f);
    EXPECT_TRUE(Near(body->angularVelocity(), {0, 0, 0}, 1e-6f));
    EXPECT_NEAR(Quat::Angle(before, body->gameObject()->Rotation()), 0, 1e-3f);
    body->freezeRotation = false;
    body->AddTorque({0, 3, 0}, ForceMode::VelocityChange);
    Seconds(0.5f);
    EXPECT_GT(Quat::Angle(before, body->gameObject()->Rotation()), 45);
}

TEST_F(PhysicsBodyTest, FallsRestsOnTheFloorAndCanBeTeleported) {
    Floor();
    GameObject* ball = engine.CreateObject("Ball");
    ball->SetPosition({0, 3, 0});
    ball->AddComponent<SphereCollider>()->radius = 0.5f;
    auto* body = ball->AddComponent<Rigidbody>();
    Seconds(0.3f);
    EXPECT_NEAR(ball->Position().y, 3 - 0.5f * 9.81f * 0.09f, 0.06f) << "free fall written back to the object";
    Seconds(2);
    EXPECT_NEAR(ball->Position().y, 0.5f, 0.02f);
    EXPECT_LT(body->velocity().Magnitude(), 0.05f);

    ball->SetPosition({4, 6, 0});  // a script puts it elsewhere: the body carries on from there
    Step(2);
    EXPECT_NEAR(ball->Position().x, 4, 1e-3f);
    EXPECT_GT(ball->Position().y, 5.5f);
    body->useGravity = false;
    body->SetVelocity({0, 0, 0});
    Seconds(0.5f);
    EXPECT_GT(ball->Position().y, 5.5f) << "no gravity, no fall";

    // Gravity is the world's setting: a moon-like pull drops a body 0.81 m in its first second.
    physics->SetGravity({0, -1.62f, 0});
    Rigidbody* probe = Crate({-5, 10, 0});
    probe->useGravity = true;
    Seconds(1);
    EXPECT_NEAR(probe->gameObject()->Position().y, 10 - 0.5f * 1.62f, 0.05f);
    EXPECT_NEAR(probe->velocity().y, -1.62f, 0.05f);
}

TEST_F(PhysicsBodyTest, CarriesTheSolidCollidersOfItsChildren) {
    Floor();
    // A cart whose only solid part is a child: a 2 x 0.5 x 1 box hanging 1 m below the cart's origin.
    GameObject* cart = engine.CreateObject("Cart");
    cart->SetPosition({0, 3, 0});
    auto* body = cart->AddComponent<Rigidbody>();
    body->freezeRotation = true;
    GameObject* hull = engine.CreateObject("Hull");
    hull->SetParent(cart, false);
    hull->SetLocalPosition({0, -1, 0});
    hull->AddComponent<BoxCollider>()->size = {2, 0.5f, 1};
    // A child with a body of its own stays out of the cart's.
    GameObject* flag = engine.CreateObject("Flag");
    flag->SetParent(cart, false);
    flag->SetLocalPosition({0, 2, 0});
    flag->AddComponent<SphereCollider>()->radius = 0.2f;
    auto* flagBody = flag->AddComponent<Rigidbody>();
    flagBody->isKinematic = true;

    Seconds(2.5f);
    EXPECT_NEAR(cart->Position().y, 1.25f, 0.02f) << "resting on its child's box";
    EXPECT_NEAR(cart->Position().x, 0, 0.01f) << "its own child collider never shoves it";
    EXPECT_NEAR(hull->Position().y, 0.25f, 0.02f);

    RaycastHit hit;
    ASSERT_TRUE(physics->Raycast({-3, 0.25f, 0}, {1, 0, 0}, 5, hit));
    EXPECT_EQ(hit.gameObject, hull);
    EXPECT_EQ(hit.rigidbody, body);
    EXPECT_NEAR(hit.distance, 2, 1e-3f);
    ASSERT_TRUE(physics->Raycast({-3, flag->Position().y, 0}, {1, 0, 0}, 5, hit));
    EXPECT_EQ(hit.rigidbody, flagBody);
}

TEST_F(PhysicsBodyTest, KinematicBodyFollowsScriptMovesAndPushesDynamicOnes) {
    Rigidbody* pusher = Crate({0, 1, 0});
    pusher->isKinematic = true;
    pusher->useGravity = true;  // kinematic bodies ignore it
    Rigidbody* crate = Crate({3, 1, 0});
    for (int i = 1; i <= 90; ++i) {
        pusher->gameObject()->SetPosition({i * 0.04f, 1, 0});  // 2.4 m/s along x
        engine.Frame(kFrame);
        EXPECT_TRUE(Near(pusher->gameObject()->Position(), {i * 0.04f, 1, 0}, 1e-6f)) << "frame " << i;
    }
    EXPECT_GT(crate->gameObject()->Position().x, 3.6f) << "shoved along by the kinematic body";
    EXPECT_GT(crate->velocity().x, 1);
    pusher->AddForce({0, 100, 0}, ForceMode::Impulse);
    Step(5);
    EXPECT_NEAR(pusher->gameObject()->Position().y, 1, 1e-6f) << "forces do not move a kinematic body";

    // Switched to dynamic it falls, carrying on from where the script left it.
    pusher->isKinematic = false;
    pusher->useGravity = true;
    Seconds(0.5f);
    EXPECT_LT(pusher->gameObject()->Position().y, 0);
    EXPECT_NEAR(pusher->gameObject()->Position().x, 3.6f, 0.3f);
}

}  // namespace
}  // namespace kd::test
