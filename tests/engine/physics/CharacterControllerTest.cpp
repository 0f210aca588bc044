#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <vector>

#include "engine/physics/BulletTypes.h"
#include "engine/physics/Rigidbody.h"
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

TEST_F(PhysicsMoverTest, WedgedIntoACornerItStopsAgainstBothWalls) {
    Box("WallZ", {0, 1.5f, 2}, {20, 3, 0.4f}, "Wall");   // face at z = 1.8
    Box("WallX", {2, 1.5f, 0}, {0.4f, 3, 20}, "Wall");   // face at x = 1.8
    CharacterController* mover = Mover({0, 0, 0});
    for (Vec3 heading : {Vec3{1, 0, 1}, Vec3{1, 0, 0.3f}, Vec3{0.3f, 0, 1}}) {
        Walk(mover, heading.Normalized() * 3, 2);
        const Vec3 p = mover->gameObject()->Position();
        EXPECT_NEAR(p.x, 1.5f, 0.03f) << heading;
        EXPECT_NEAR(p.z, 1.5f, 0.03f) << heading;
        EXPECT_NEAR(p.y, 0, 0.02f) << heading;
    }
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

    // Movers meet as upright capsules: head on they stop a skin apart; off centre they slide round.
    CharacterController* a = Mover({5, 0, 0});
    CharacterController* b = Mover({5, 0, 2});
    CharacterController* c = Mover({9, 0, 0});
    CharacterController* d = Mover({9.3f, 0, 2});
    for (int i = 0; i < 90; ++i) {
        engine.Frame(kFrame);
        a->SimpleMove({0, 0, 2});
        b->SimpleMove({0, 0, 0});
        c->SimpleMove({0, 0, 2});
        d->SimpleMove({0, 0, 0});
    }
    EXPECT_NEAR(a->gameObject()->Position().z, 2 - 0.6f - 0.01f, 0.01f) << "stops at the other mover";
    EXPECT_NEAR(b->gameObject()->Position().z, 2, 1e-4f) << "and never pushes it";
    EXPECT_GT(c->gameObject()->Position().z, 2.3f) << "slid round the one standing off centre";
    EXPECT_LT(c->gameObject()->Position().x, 9 - 0.2f);
    EXPECT_TRUE(Near(d->gameObject()->Position(), {9.3f, 0.01f, 2}, 1e-4f)) << "standing a skin above the floor, unmoved";
}

TEST_F(PhysicsMoverTest, ALevelOnlyMoverStopsAtNewAndOldLevelAndAtBodiesButNotAtMoversOrMovedPieces) {
    // Such a mover looks up the level in the broadphase's tree of fixed objects, plus the few
    // level pieces and bodies that are still in its tree of moving ones. Each kind must stop it.
    auto walker = [&](float x) {
        CharacterController* m = Mover({x, 0, 0});
        m->collidesWithMoving = false;
        return m;
    };
    CharacterController* throughMover = walker(0);
    Mover({0, 0, 2});  // a mover that collides with everything, standing in the way
    CharacterController* oldWall = walker(3);
    Box("OldWall", {3, 1, 3}, {2, 2, 0.4f});
    CharacterController* sleeper = walker(6);
    GameObject* crate = Box("Crate", {6, 0.5f, 3}, {1, 1, 1});
    crate->AddComponent<Rigidbody>()->mass = 20;
    CharacterController* newWall = walker(9);
    CharacterController* movedPiece = walker(12);
    GameObject* piece = Box("Moved", {12, 1, 30}, {2, 2, 0.4f});
    // Long enough for the crate to fall asleep and for the old wall to settle among the fixed objects.
    Step(200);
    ASSERT_FALSE(crate->GetComponent<Rigidbody>()->State().body->isActive()) << "the crate sleeps";
    piece->SetPosition({12, 1, 3});  // moved: it counts as moving from now on

    CharacterController* awake = walker(15);
    GameObject* awakeCrate = Box("AwakeCrate", {15, 0.5f, 3}, {1, 1, 1});  // still awake when met
    awakeCrate->AddComponent<Rigidbody>()->mass = 20;

    std::vector<CharacterController*> all = {throughMover, oldWall, sleeper, newWall, movedPiece, awake};
    std::vector<float> furthest(all.size(), 0.0f);  // a mover let into a box is pushed back out later
    bool built = false, awakeWhenMet = false;
    for (int i = 0; i < 150; ++i) {
        engine.Frame(kFrame);
        // Put up just ahead of the walker, so it is met before the broadphase files it as fixed.
        if (!built && newWall->gameObject()->Position().z > 2.45f) built = Box("NewWall", {9, 1, 3}, {2, 2, 0.4f});
        for (CharacterController* m : all) m->SimpleMove({0, 0, 2});
        if (i == 80) awakeWhenMet = awakeCrate->GetComponent<Rigidbody>()->State().body->isActive();
        for (size_t k = 0; k < all.size(); ++k) furthest[k] = std::max(furthest[k], all[k]->gameObject()->Position().z);
    }
    ASSERT_TRUE(built);
    EXPECT_GT(throughMover->gameObject()->Position().z, 4.5f) << "went through the other mover";
    EXPECT_NEAR(furthest[1], 3 - 0.2f - 0.3f - 0.01f, 0.02f) << "stopped at the old wall";
    EXPECT_NEAR(furthest[2], 3 - 0.5f - 0.3f - 0.01f, 0.03f) << "stopped at the sleeping crate";
    EXPECT_NEAR(furthest[3], 3 - 0.2f - 0.3f - 0.01f, 0.02f) << "stopped at the new wall";
    EXPECT_NEAR(furthest[5], 3 - 0.5f - 0.3f - 0.01f, 0.03f) << "stopped at the crate that is awake";
    EXPECT_TRUE(awakeWhenMet) << "the crate had not fallen asleep when the walker reached it";
    EXPECT_GT(movedPiece->gameObject()->Position().z, 4.5f) << "went through the piece that was moved";
    EXPECT_TRUE(Near(crate->Position(), {6, 0.5f, 3}, 0.02f));
}

}  // namespace
}  // namespace kd::test
