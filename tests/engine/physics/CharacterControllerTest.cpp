#include "engine/physics/CharacterController.h"
#include "tests/engine/physics/PhysicsHarness.h"

namespace kd::test {
namespace {

class PhysicsMoverTest : public PhysicsFixture {
protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        Floor();
    }
    // A 1.8 m mover whose object sits at its feet.
    CharacterController* Mover(Vec3 feet) {
        GameObject* go = engine.CreateObject("Mover");
        go->SetPosition(feet);
        auto* mover = go->AddComponent<CharacterController>();
        mover->center = {0, 0.9f, 0};
        return mover;
    }
    // Walks (SimpleMove) at `velocity` for `seconds`, one Move per frame as gameplay does.
    void Walk(CharacterController* mover, Vec3 velocity, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) {
            engine.Frame(kFrame);
            mover->SimpleMove(velocity);
        }
    }
};

TEST_F(PhysicsMoverTest, StandsGroundedOnTheFloor) {
    CharacterController* mover = Mover({0, 0, 0});
    EXPECT_FALSE(mover->isGrounded()) << "nothing moved yet";
    Walk(mover, {0, 0, 0}, 0.5f);
    EXPECT_TRUE(mover->isGrounded());
    EXPECT_NEAR(mover->gameObject()->Position().y, 0, 0.02f);
    Walk(mover, {1, 0, 0}, 1);
    EXPECT_TRUE(mover->isGrounded());
    EXPECT_TRUE(Near(mover->gameObject()->Position(), {1, 0, 0}, 0.05f));
    EXPECT_TRUE(Near(mover->velocity(), {1, 0, 0}, 0.01f));
}

TEST_F(PhysicsMoverTest, FallsUnderGravityAndLands) {
    CharacterController* mover = Mover({0, 5, 0});
    Walk(mover, {0, 0, 0}, 0.5f);
    EXPECT_FALSE(mover->isGrounded());
    // 0.5 s of free fall is about 1.23 m (the per-frame sum runs slightly ahead of the formula).
    EXPECT_NEAR(mover->gameObject()->Position().y, 5 - 0.5f * 9.81f * 0.25f, 0.1f);
    Walk(mover, {0, 0, 0}, 1.5f);
    EXPECT_TRUE(mover->isGrounded());
    EXPECT_NEAR(mover->gameObject()->Position().y, 0, 0.02f);
}

TEST_F(PhysicsMoverTest, IsNotGroundedAtTheTopOfAJump) {
    CharacterController* mover = Mover({0, 0, 0});
    Walk(mover, {0, 0, 0}, 0.2f);
    ASSERT_TRUE(mover->isGrounded());
    // The usual jump script: launch at 5 m/s, gravity brings it back.
    float vy = 5;
    float top = 0;
    bool groundedAtTop = true, sawTop = false;
    for (int i = 0; i < 120; ++i) {
        engine.Frame(kFrame);
        const float before = vy;
        vy += physics->gravity().y * kFrame;
        mover->Move({0, vy * kFrame, 0});
        top = std::max(top, mover->gameObject()->Position().y);
        if (before > 0 && vy <= 0) {
            sawTop = true;
            groundedAtTop = mover->isGrounded();
        }
        if (mover->isGrounded()) vy = 0;
        if (sawTop && mover->isGrounded()) break;
    }
    ASSERT_TRUE(sawTop);
    EXPECT_FALSE(groundedAtTop);
    EXPECT_NEAR(top, 25.0f / (2 * 9.81f), 0.1f);
    EXPECT_TRUE(mover->isGrounded()) << "landed again";
    EXPECT_NEAR(mover->gameObject()->Position().y, 0, 0.02f);
}

TEST_F(PhysicsMoverTest, SlidesAlongAWallInsteadOfStopping) {
    Box("Wall", {0, 1.5f, 2}, {20, 3, 0.4f}, "Wall");  // its face towards the mover at z = 1.8
    CharacterController* mover = Mover({0, 0, 0});
    const Vec3 diagonal = Vec3{1, 0, 1}.Normalized() * 2;
    Walk(mover, diagonal, 3);
    Vec3 p = mover->gameObject()->Position();
    EXPECT_NEAR(p.z, 1.8f - 0.3f, 0.03f) << "held off the wall by its radius";
    // The along-wall part of the walk (2 / sqrt 2 m/s) carries on for the whole 3 s.
    EXPECT_NEAR(p.x, 3 * diagonal.x, 0.1f);
    EXPECT_NEAR(p.y, 0, 0.02f);
    EXPECT_TRUE(mover->isGrounded());
}

TEST_F(PhysicsMoverTest, StepsUpLedgesAndWalkableSlopesButNotWallsOrSteepSlopes) {
    struct Row {
        const char* name;
        float ledge;      // a block this high ahead (0: a ramp instead)
        float slope;      // ramp angle in degrees
        bool climbs;
    };
    for (Row row : {Row{"low ledge", 0.2f, 0, true}, Row{"ledge above step offset", 0.5f, 0, false}, Row{"wall", 3, 0, false},
                    Row{"gentle ramp", 0, 30, true}, Row{"steep ramp", 0, 60, false}}) {
        SCOPED_TRACE(row.name);
        GameObject* obstacle;
        if (row.ledge > 0) {
            obstacle = Box("Block", {0, row.ledge / 2, 4}, {4, row.ledge, 4});
        } else {
            // A long plank tilted about x, its lower edge buried in the floor around z = 1.
            obstacle = Box("Ramp", {0, 0, 0}, {4, 0.2f, 8});
            obstacle->SetRotation(Quat::Euler(-row.slope, 0, 0));
            obstacle->SetPosition(obstacle->Rotation() * Vec3{0, 0, 4} + Vec3{0, 0, 1});
        }
        CharacterController* mover = Mover({0, 0, 0});
        Walk(mover, {0, 0, 2}, 2.5f);
        const Vec3 p = mover->gameObject()->Position();
        if (row.climbs) {
            EXPECT_GT(p.z, 3.5f);
            EXPECT_GT(p.y, 0.15f);
            EXPECT_TRUE(mover->isGrounded());
        } else {
            EXPECT_LT(p.z, row.ledge > 0 ? 1.75f : 1.2f);
            EXPECT_NEAR(p.y, 0, 0.03f) << "never climbed";
            EXPECT_TRUE(mover->isGrounded());
        }
        Destroy(obstacle);
        Destroy(mover->gameObject());
        Step(1);
    }
}

TEST_F(PhysicsMoverTest, WalksOntoAPlatformAcrossItAndOffTheFarEdge) {
    struct Row {
        const char* name;
        Quat rotation;
        Vec3 size;  // in the platform's own axes
    };
    // The same 4 m wide, 0.25 m high slab, built three ways: the top face is found whatever local
    // axis points up.
    for (Row row : {Row{"plain", Quat::Identity(), {4, 0.25f, 4}}, Row{"turned", Quat::Euler(0, 90, 0), {4, 0.25f, 4}},
                    Row{"on its side", Quat::Euler(90, 0, 0), {4, 4, 0.25f}}}) {
        SCOPED_TRACE(row.name);
        GameObject* slab = Box("Slab", {0, 0.125f, 3}, row.size);
        slab->SetRotation(row.rotation);
        CharacterController* mover = Mover({0, 0, 0});
        float highest = 0;
        for (int i = 0; i < 210; ++i) {  // 7 m
            engine.Frame(kFrame);
            mover->SimpleMove({0, 0, 2});
            const Vec3 p = mover->gameObject()->Position();
            if (p.z > 1.5f && p.z < 4.5f) {
                EXPECT_NEAR(p.y, 0.25f, 0.02f) << "on the slab at z = " << p.z;
                EXPECT_TRUE(mover->isGrounded());
            }
            highest = std::max(highest, p.y);
        }
        const Vec3 p = mover->gameObject()->Position();
        EXPECT_GT(p.z, 5.5f);
        EXPECT_NEAR(p.y, 0, 0.02f) << "stepped off the far edge and landed";
        EXPECT_TRUE(mover->isGrounded());
        EXPECT_LT(highest, 0.3f);
        Destroy(slab);
        Destroy(mover->gameObject());
        Step(1);
    }
}

TEST_F(PhysicsMoverTest, PushesOutOfAnOverlapAndBlocksAnotherMover) {
    Box("Crate", {0, 0.5f, 0.2f}, {1, 1, 1});  // overlaps the mover placed at the origin
    CharacterController* stuck = Mover({0, 0, -0.4f});
    Walk(stuck, {0, 0, 0}, 0.2f);
    EXPECT_LT(stuck->gameObject()->Position().z, 0.2f - 0.5f - 0.3f + 0.01f) << "pushed clear of the crate";

    CharacterController* a = Mover({5, 0, 0});
    CharacterController* b = Mover({5, 0, 2});
    for (int i = 0; i < 60; ++i) {
        engine.Frame(kFrame);
        a->SimpleMove({0, 0, 2});
        b->SimpleMove({0, 0, 0});
    }
    EXPECT_NEAR(a->gameObject()->Position().z, 2 - 0.6f, 0.05f) << "stops at the other mover";
}

}  // namespace
}  // namespace kd::test
