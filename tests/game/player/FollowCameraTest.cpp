// The opening swing, the follow camera and the three small movers, on the real physics service.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/player/CamStyleMove.h"
#include "game/player/LookMe.h"
#include "game/player/MoveMouse.h"
#include "game/player/PlayerControl.h"
#include "game/player/RPGCamera.h"
#include "game/player/TargetMove.h"
#include "tests/game/player/PlayerWorld.h"

namespace kinday {
namespace {

using kd::Vec3;
using test::Near;

TEST(CameraClampAngle, WrapsOnceThenClamps) {
    struct Case {
        float angle, expected;
    };
    const Case cases[] = {{-370, -10}, {365, 5}, {-360, -10}, {720, 70}, {30, 30}, {360, 70}, {-20, -10}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(RPGCamera::ClampAngle(c.angle, -10, 70), c.expected) << c.angle;
        EXPECT_FLOAT_EQ(CamStyleMove::ClampAngle(c.angle, -10, 70), c.expected) << c.angle;
    }
    EXPECT_FLOAT_EQ(RPGCamera::ClampAngle(-360, -400, 400), -360) << "exactly -360 is left as it is";
    EXPECT_FLOAT_EQ(RPGCamera::ClampAngle(360, -400, 400), 360);
}

class CameraRigTest : public ::testing::Test {
protected:
    static constexpr int kLevel = 2;
    // The camera object as the level driver activates it: after the driver knows the level.
    void Build(bool withSwing, float followYaw = 20, CamStyleMove::CamMoves levelSwing = {100, 50}) {
        world.Floor();
        player = world.Walker("Player", {0, 0, 0});
        world.Driver(kLevel, player);
        camera = world.Create("MainCamera");
        camera->SetActive(false);
        camera->AddComponent<kd::Rigidbody>()->useGravity = false;
        rpg = camera->AddComponent<RPGCamera>();
        rpg->target = player;
        rpg->LevelRotation = {0, 0, followYaw};
        if (withSwing) {
            rpg->SetEnabled(false);
            swing = camera->AddComponent<CamStyleMove>();
            swing->target = player;
            swing->CamMoveSpeed = 5;  // set anew on creation
            swing->CamStopSpeed = 40;
            swing->CM = {{}, {}, levelSwing};
        }
        camera->SetActive(true);
        world.Step();
    }
    void TearDown() override {
        PlayerControl::stopControls = false;
        world.ExpectNoFaults();
    }
    kd::GameObject* Block(const std::string& name, Vec3 at, const std::string& tag) {
        kd::GameObject* b = world.Create(name);
        b->tag = tag;
        b->SetPosition(at);
        b->AddComponent<kd::BoxCollider>()->size = {6, 6, 0.2f};
        return b;
    }

    test::PlayerWorld world;
    kd::GameObject* player = nullptr;
    kd::GameObject* camera = nullptr;
    RPGCamera* rpg = nullptr;
    CamStyleMove* swing = nullptr;
};

TEST_F(CameraRigTest, TheSwingEndsAfterEightyOverCamStopSpeedAndHandsOver) {
    Build(true);
    EXPECT_EQ(swing->CamMoveSpeed, 80 - 40 * kd::test::kFrame) << "80 on creation, one frame run";
    EXPECT_FLOAT_EQ(rpg->x, 20) << "the follow camera's own start yaw, set while still disabled";
    EXPECT_TRUE(camera->GetComponent<kd::Rigidbody>()->freezeRotation);
    world.Step(117);  // two seconds less a frame or two
    EXPECT_TRUE(swing->Enabled());
    EXPECT_FALSE(rpg->Enabled());
    EXPECT_NEAR(swing->x, 50, 3) << "turned from 100 towards 50, overshooting as it slows";
    EXPECT_NEAR(kd::Mathf::DeltaAngle(0, camera->EulerAngles().y), swing->x, 0.05f);
    world.Step(4);
    EXPECT_FALSE(swing->Enabled());
    EXPECT_TRUE(rpg->Enabled());
    world.Step();
    EXPECT_NEAR(kd::Mathf::DeltaAngle(0, camera->EulerAngles().y), 20, 0.05f) << "the view shows LevelRotation";
    EXPECT_NEAR(camera->EulerAngles().x, 0, 0.05f);
    int swingLines = 0;
    for (const kd::LogLine& line : kd::Log::Get().Since(0)) swingLines += line.text.find("yaw") != std::string::npos;
    EXPECT_EQ(swingLines, 1) << "the swing logs where it ended, once, not a line every frame";
}

TEST_F(CameraRigTest, ASwingThatEndsOnTheFollowYawHandsOverWithoutAJump) {
    // 80 degrees of swing at 80 deg/s falling by 40 deg/s²: from 80 it comes to rest on 0, where
    // the follow camera starts.
    Build(true, 0, {80, 0});
    float last = kd::Mathf::DeltaAngle(0, camera->EulerAngles().y);
    float largest = 0;
    for (int i = 0; i < 180; ++i) {
        world.Step();
        const float yaw = kd::Mathf::DeltaAngle(0, camera->EulerAngles().y);
        largest = std::max(largest, std::fabs(yaw - last));
        last = yaw;
    }
    EXPECT_TRUE(rpg->Enabled());
    EXPECT_NEAR(last, 0, 0.05f);
    EXPECT_LT(largest, 80 * kd::test::kFrame + 0.01f) << "no step larger than the swing's own";
}

TEST_F(CameraRigTest, WithoutDecelerationTheSwingNeverEnds) {
    Build(true);
    swing->CamStopSpeed = 0;
    world.RunSeconds(5);
    EXPECT_TRUE(swing->Enabled());
    EXPECT_FALSE(rpg->Enabled());
}

TEST_F(CameraRigTest, PlacesItselfBehindAndAboveTheTarget) {
    Build(false);
    rpg->x = 0;
    world.Step();
    EXPECT_TRUE(Near(camera->Position(), {0.6f, 1.2f, -4}, 0.01f));
    rpg->x = 90;
    world.Step();
    EXPECT_TRUE(Near(camera->Position(), {-4, 1.2f, -0.6f}, 0.01f));
    EXPECT_NEAR(camera->EulerAngles().y, 90, 0.05f);
}

// Whatever solid stands between the player and the camera pulls it in, its sphere clear of it: a
// wall, a door frame, a wardrobe. A trigger volume does not.
TEST_F(CameraRigTest, AnySolidBetweenPullsTheCameraInWithItsSphereClear) {
    Build(false);
    rpg->x = 0;
    kd::GameObject* wall = Block("Wall", {0, 1, -2}, "Wall");
    world.Step();
    EXPECT_NEAR(camera->Position().z, -1.9f + follow::kCameraRadius, 0.02f) << "the sphere rests on the wall's face";
    wall->tag = "Untagged";
    world.Step();
    EXPECT_NEAR(camera->Position().z, -1.9f + follow::kCameraRadius, 0.02f) << "an untagged crate as well";
    wall->GetComponent<kd::BoxCollider>()->isTrigger = true;
    world.Step();
    EXPECT_NEAR(camera->Position().z, -4, 0.01f) << "a trigger stops nothing";
    // A thin post 0.1 m beside the line of sight (which reaches (0.45, 1.2, -3) there): a line test
    // passes it, the camera's sphere does not, so the lens never ends up in it.
    kd::GameObject* post = Block("Post", {0.65f, 1.2f, -3}, "Untagged");
    post->GetComponent<kd::BoxCollider>()->size = {0.1f, 6, 0.1f};
    world.Step();
    kd::Physics* physics = kd::Physics::Find();
    ASSERT_NE(physics, nullptr);
    const Vec3 eye{0, 1.2f, 0}, wanted{0.6f, 1.2f, -4};
    EXPECT_FALSE(physics->Raycast(eye, wanted - eye, Vec3::Distance(eye, wanted)));
    EXPECT_GT(camera->Position().z, -3.0f) << "stopped before the post";
    EXPECT_FALSE(physics->CheckSphere(camera->Position(), follow::kCameraRadius * 0.95f)) << "never inside a collider";
}

// A low wall close at his back would bring the lens to his head: the view rises over it instead,
// as little as it needs to, and comes down again once the wall is gone.
TEST_F(CameraRigTest, AWallCloseBehindRaisesTheViewOverHisShoulders) {
    Build(false);
    rpg->x = 0;
    kd::GameObject* wall = Block("LowWall", {0, 0.7f, -0.8f}, "Wall");
    wall->GetComponent<kd::BoxCollider>()->size = {6, 1.4f, 0.2f};
    world.Step();
    const Vec3 eye{0, 1.2f, 0};
    EXPECT_NEAR(kd::Mathf::DeltaAngle(0, camera->EulerAngles().x), 40, 0.5f) << "20 degrees up is not enough, 40 is";
    EXPECT_GT(Vec3::Distance(camera->Position(), eye), 4 * follow::kEnoughRoom);
    EXPECT_FLOAT_EQ(rpg->y, 0) << "the player's own pitch is kept";
    wall->SetActive(false);
    world.Step();
    EXPECT_NEAR(kd::Mathf::DeltaAngle(0, camera->EulerAngles().x), 0, 0.05f);
    EXPECT_NEAR(Vec3::Distance(camera->Position(), eye), std::hypot(4.0f, 0.6f), 0.01f);
}

// A door leaf (a renderer with no collider) close in front of the lens is hidden while it stands
// there, shown again once out of the way or when the camera hands over; far from the lens it stays.
TEST_F(CameraRigTest, WhatStandsCloseInFrontOfTheLensIsHiddenUntilItIsOutOfTheWay) {
    Build(false);
    rpg->x = 0;  // the camera at (0.6, 1.2, -4) looking at (0, 1.2, 0)
    kd::GameObject* leaf = world.Create("Leaf");
    leaf->SetPosition({0.5f, 1.2f, -3.3f});
    leaf->SetLocalScale({1.3f, 2.1f, 0.05f});
    kd::MeshRenderer* shown = leaf->AddComponent<kd::MeshRenderer>();
    world.Step();
    EXPECT_FALSE(shown->Enabled()) << "0.7 m in front of the lens, on the line to the player";
    leaf->SetPosition({0.1f, 1.2f, -0.8f});
    world.Step();
    EXPECT_TRUE(shown->Enabled()) << "on the line but far from the lens: the player walks past it";
    leaf->SetPosition({0.5f, 1.2f, -3.3f});
    world.Step();
    ASSERT_FALSE(shown->Enabled());
    leaf->SetPosition({3, 1.2f, -3.3f});
    world.Step();
    EXPECT_TRUE(shown->Enabled()) << "out of the way";
    leaf->SetPosition({0.5f, 1.2f, -3.3f});
    world.Step();
    rpg->SetEnabled(false);
    EXPECT_TRUE(shown->Enabled()) << "the camera handed over";
}

TEST_F(CameraRigTest, ThePlayerFacesTheCameraYawOnlyWhileTheJoystickIsOffZero) {
    Build(false);
    rpg->x = 0;
    world.input().SetAxis("Mouse X", 1);  // 250 * 0.02 = 5 degrees a frame
    world.Step(6);
    world.input().SetAxis("Mouse X", 0);
    EXPECT_NEAR(rpg->x, 30, 0.01f);
    EXPECT_NEAR(player->EulerAngles().y, 0, 0.01f) << "dragging alone orbits round the player";
    EXPECT_TRUE(Near(camera->Position(), kd::Quat::Euler(0, 30, 0) * Vec3{0.6f, 0, -4} + Vec3{0, 1.2f, 0}, 0.02f));
    world.input().SetAxis("Horizontal", 0.3f);
    world.Step();
    EXPECT_NEAR(player->EulerAngles().y, 30, 0.01f);
    world.input().SetAxis("Horizontal", 0);
    world.input().SetAxis("Mouse X", -1);
    world.Step(2);
    EXPECT_NEAR(player->EulerAngles().y, 30, 0.01f);
}

TEST_F(CameraRigTest, ThePitchStaysInItsLimitsAndADisabledCameraKeepsItsAngles) {
    Build(false);
    world.input().SetAxis("Mouse Y", -10);  // 120 * 0.02 * 10 = 24 degrees a frame up
    world.Step(10);
    EXPECT_FLOAT_EQ(rpg->y, 70);
    world.input().SetAxis("Mouse Y", 10);
    world.Step(10);
    EXPECT_FLOAT_EQ(rpg->y, -10);
    world.input().SetAxis("Mouse Y", 0);

    rpg->SetEnabled(false);
    camera->SetPosition({9, 9, 9});
    world.input().SetAxis("Mouse X", 1);
    world.Step(3);
    EXPECT_TRUE(Near(camera->Position(), {9, 9, 9}, 0));
    world.input().SetAxis("Mouse X", 0);
    const float yaw = rpg->x;
    rpg->SetEnabled(true);
    world.Step(2);
    EXPECT_EQ(rpg->x, yaw);
    EXPECT_NEAR(kd::Mathf::DeltaAngle(0, camera->EulerAngles().x), -10, 0.05f);
    EXPECT_LT(camera->Position().y, 9);
}

// ---- small movers ---------------------------------------------------------------------------

TEST(CameraMovers, MoveMouseTurnsWithTheMouseFreezesUnderStopControlsAndFalls) {
    test::PlayerWorld world;
    world.Floor();
    kd::GameObject* o = world.Walker("Looker", {0, 0, 0});
    o->AddComponent<MoveMouse>();
    world.Step(10);
    world.input().SetAxis("Mouse X", 1);
    world.Step(10);
    EXPECT_NEAR(o->EulerAngles().y, 20, 0.01f);
    PlayerControl::stopControls = true;
    o->SetPosition({0, 5, 0});
    world.Step(10);
    EXPECT_NEAR(o->EulerAngles().y, 20, 0.01f) << "the heading freezes";
    EXPECT_LT(o->Position().y, 5) << "the fall goes on";
    PlayerControl::stopControls = false;
    world.input().SetAxis("Mouse X", 0);
    world.RunSeconds(2);
    EXPECT_NEAR(o->Position().y, 0, 0.02f);
    // After standing a while, a step off a ledge starts a fresh fall: one frame of gravity.
    o->SetPosition({30, 0, 0});
    world.Step();
    EXPECT_NEAR(o->Position().y, -9.81f * kd::test::kFrame, 0.01f);
    world.ExpectNoFaults();
}

TEST(CameraMovers, TargetMoveDriftsInItsOwnAxes) {
    test::PlayerWorld world;
    kd::GameObject* o = world.Create("Drifter");
    o->SetEulerAngles({0, 90, 0});
    auto* drift = o->AddComponent<TargetMove>();
    drift->forwardSpeed = 3;
    drift->backSpeed = 1;
    drift->rightSpeed = 1;
    drift->upSpeed = 0.5f;
    world.RunSeconds(1);
    EXPECT_TRUE(Near(o->Position(), {2, 0.5f, -1}, 0.02f));
}

TEST(CameraMovers, LookMeCirclesItsTargetFacingIt) {
    test::PlayerWorld world;
    kd::GameObject* target = world.Create("Target");
    target->SetPosition({1, 0, 1});
    kd::GameObject* o = world.Create("Circler");
    o->SetPosition({1, 0, -4});
    o->AddComponent<LookMe>()->Target = target;
    world.RunSeconds(2);
    const Vec3 to = target->Position() - o->Position();
    EXPECT_NEAR(to.Magnitude(), 5, 0.01f);
    EXPECT_NEAR(Vec3::Angle(to, {0, 0, 5}), 2.0f / 5 * kd::Mathf::kRad2Deg, 1) << "two units of arc";
    EXPECT_GT(Vec3::Dot(o->Forward(), to.Normalized()), 0.99f);
    world.ExpectNoFaults();
}

}  // namespace
}  // namespace kinday
