// The joystick scheme end to end in a room loaded from scene data: fingers on the real touch
// controls walk the player relative to the follow camera, which orbits under a drag and never
// ends up behind a "Wall".
#include <gtest/gtest.h>

#include "game/player/FollowCamera.h"

#include "engine/ui/UiSystem.h"
#include "game/player/RPGCamera.h"
#include "tests/game/player/PlayerWorld.h"

namespace kinday {
namespace {

using kd::Vec3;

class PlayerRoom : public ::testing::Test {
protected:
    void SetUp() override {
        test::standin::Registered("GameManager");
        ASSERT_TRUE(world.engine.scenes().LoadNow("PlayerRoom"));
        player = world.Find("Player");
        camera = world.Find("MainCamera");
        rpg = camera->GetComponent<RPGCamera>();
        ui = world.engine.GetService<kd::UiSystem>();
        world.Step(20);
    }
    void TearDown() override { world.ExpectNoFaults(); }
    // The aim point the camera orbits.
    Vec3 Aim() const { return player->Position() + Vec3{0.15f, 1.2f, 0}; }
    // Drags the look zone `pixels` to the right over `frames` frames.
    void Look(float pixels, int frames) {
        ui->PointerDown(2, {900, 300});
        world.Step();
        for (int i = 1; i <= frames; ++i) {
            ui->PointerMove(2, {900 + pixels * i / frames, 300});
            world.Step();
        }
        ui->PointerUp(2, {900 + pixels, 300});
        world.Step();
    }
    // Pushes the stick from its centre by (dx, dy) pixels (up is negative y) and holds it.
    void Stick(float dx, float dy) {
        ui->PointerDown(1, {200, 520});
        world.Step();
        ui->PointerMove(1, {200 + dx, 520 + dy});
    }

    test::PlayerWorld world;
    kd::GameObject* player = nullptr;
    kd::GameObject* camera = nullptr;
    RPGCamera* rpg = nullptr;
    kd::UiSystem* ui = nullptr;
};

TEST_F(PlayerRoom, TheStickWalksThePlayerWhereTheCameraLooks) {
    ASSERT_TRUE(player->GetComponent<kd::CharacterController>()->isGrounded());
    Look(180, 10);  // 0.1 axis units a pixel, 5 degrees a unit: a quarter turn
    EXPECT_NEAR(rpg->x, 90, 0.5f);
    EXPECT_NEAR(player->EulerAngles().y, 0, 0.01f) << "looking alone leaves the player's heading";

    Stick(0, -100);  // full forward
    const Vec3 start = player->Position();
    float lastDistance = -1;
    for (int i = 0; i < 60; ++i) {
        world.Step();
        const float d = Vec3::Distance(camera->Position(), Aim());
        if (lastDistance >= 0) {
            EXPECT_NEAR(d, lastDistance, 1e-3f) << "the camera follows without jitter, frame " << i;
        }
        lastDistance = d;
    }
    const Vec3 moved = player->Position() - start;
    EXPECT_NEAR(moved.x, 6 * 59 / 60.0f, 0.3f) << "walks along the camera's heading, +x";
    // The camera turns the player in the late pass, after the mover ran: the first frame still
    // steps along the old heading (one frame at 6 m/s), every later one along the new.
    EXPECT_NEAR(moved.z, 0.1f, 0.01f);
    EXPECT_NEAR(kd::Mathf::DeltaAngle(player->EulerAngles().y, 90), 0, 0.5f);
    EXPECT_LT(camera->Position().x, player->Position().x - 3) << "behind the player";
    ui->PointerUp(1, {200, 420});
    world.Step(2);
    EXPECT_NEAR(world.input().GetAxis("Vertical"), 0, 1e-6f);
}

TEST_F(PlayerRoom, WalkingBackIntoAWallNeverPutsTheCameraBehindIt) {
    // Facing +z the back wall (z = -6) is behind; facing +x the side wall (x = -6) is. The line of
    // sight starts inside the player's own capsule, which must not hide either wall.
    struct Case {
        float yaw;
        Vec3 away;  // unit vector from the room into the wall
    };
    for (const Case& c : {Case{0, {0, 0, -1}}, Case{90, {-1, 0, 0}}}) {
        SCOPED_TRACE(testing::Message() << "heading " << c.yaw);
        player->SetPosition({0, 0, 0});
        rpg->x = c.yaw;
        world.Step(2);
        Stick(0, 100);  // full back
        const float wallFront = 6 - 0.15f;
        bool pulledIn = false;
        for (int i = 0; i < 150; ++i) {
            world.Step();
            EXPECT_LT(Vec3::Dot(camera->Position(), c.away), wallFront) << "frame " << i;
            pulledIn = pulledIn || Vec3::Distance(camera->Position(), Aim()) < 3.5f;
        }
        EXPECT_TRUE(pulledIn);
        const float reached = Vec3::Dot(player->Position(), c.away);
        EXPECT_NEAR(reached, wallFront - 0.3f, 0.05f) << "the wall stops the player at its radius";
        EXPECT_NEAR(Vec3::Dot(camera->Position(), c.away), wallFront - follow::kCameraRadius, 0.02f)
            << "the camera's sphere rests against the wall";
        ui->PointerUp(1, {200, 620});
        world.Step(2);
    }
}

}  // namespace
}  // namespace kinday
