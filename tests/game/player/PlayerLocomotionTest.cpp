// The joystick scheme on the real character mover, touch-controls input and animation services.
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "game/player/PlayerAnimationC.h"
#include "game/player/PlayerInputControllerC.h"
#include "game/player/PlayerMove.h"
#include "tests/game/player/PlayerWorld.h"

namespace kinday {
namespace {

using kd::Vec3;

// Drives the joystick mover, the sprint controller and the animation component in a headless
// world: a test sets axes, buttons or keys, steps frames, then reads positions, speeds, flags and
// clips. The sprint controller writes its flag and the mover's speed; the mover turns speed, stick
// and gravity into motion; the animation picks its state from the stick, the sprint flag, ground
// contact and the driver's Level. Each fixture first steps twenty frames so that the character has
// landed, because jumping, steering, sprinting and the walking animation depend on being grounded.
// Input has to be set before the step that should see it. Teardown turns a logged fault into a
// failure.
class PlayerMoveTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.Floor();
        player = world.Walker("Player", {0, 0, 0});
        move = player->AddComponent<PlayerMove>();
        world.Step(20);  // lands and stands
        ASSERT_TRUE(player->GetComponent<kd::CharacterController>()->isGrounded());
    }
    void TearDown() override { world.ExpectNoFaults(); }

    test::PlayerWorld world;
    kd::GameObject* player = nullptr;
    PlayerMove* move = nullptr;
};

TEST_F(PlayerMoveTest, WalksInItsOwnAxesAtSpeed) {
    player->SetEulerAngles({0, 90, 0});  // facing +x: the stick's forward is world +x
    world.input().SetAxis("Vertical", 1);
    world.input().SetAxis("Horizontal", 0.5f);
    const Vec3 start = player->Position();
    world.RunSeconds(1);
    const Vec3 moved = player->Position() - start;
    // Each axis is scaled by the speed on its own and the diagonal is not normalised: 1 x 6 gives
    // 6 m along +x in a second, 0.5 x 6 gives 3 m along -z.
    EXPECT_NEAR(moved.x, 6, 0.15f);
    EXPECT_NEAR(moved.z, -3, 0.15f) << "the stick's right is the object's right, world -z";
    EXPECT_NEAR(player->Position().y, 0, 0.02f) << "gravity keeps it on the floor";

    // The mover picks up a new speed while walking; the second distance is taken from a fresh
    // starting point.
    move->speed = 2;
    const Vec3 second = player->Position();
    world.RunSeconds(1);
    EXPECT_NEAR((player->Position() - second).x, 2, 0.1f);
}

TEST_F(PlayerMoveTest, FallsUnderItsOwnGravity) {
    player->SetPosition({0, 10, 0});
    world.RunSeconds(0.5f);
    // 20 m/s² for half a second: 2.5 m by the formula, 2.58 m as thirty frames add it up.
    EXPECT_NEAR(10 - player->Position().y, 2.58f, 0.03f);
    move->gravity = 5;
    const float slower = player->Position().y;
    // The first half second leaves a falling speed of 10 m/s, which the gravity change keeps: 10 x
    // 0.5 = 5 m, plus the 0.65 m that 5 m/s² adds over thirty frames. The fall runs from about y =
    // 7.42 to 1.77, so the floor does not cut it short.
    const float v0 = 20 * 0.5f;
    world.RunSeconds(0.5f);
    EXPECT_NEAR(slower - player->Position().y, v0 * 0.5f + 0.65f, 0.05f) << "the scene's gravity";
}

TEST_F(PlayerMoveTest, JumpsAtJumpSpeedAndTheAirKeepsTheTakeOffVelocity) {
    world.input().SetAxis("Vertical", 1);
    world.input().SetButton("Jump", true);
    world.Step();
    // Released after the take-off frame, so that the two steps after the landing are ground frames
    // and not a second jump.
    world.input().SetButton("Jump", false);
    const Vec3 takeOff = player->Position();
    // The stick is let go and pushed sideways in the air: the flight goes straight on.
    world.input().SetAxis("Vertical", 0);
    world.input().SetAxis("Horizontal", 1);
    float top = 0;
    int airFrames = 0;
    // The flight takes about 48 frames; 120 only bounds the loop in case no landing is reported.
    while (airFrames < 120) {
        world.Step();
        ++airFrames;
        top = std::max(top, player->Position().y);
        if (player->GetComponent<kd::CharacterController>()->isGrounded()) break;
    }
    // With a take-off speed of 8 and a gravity of 20 the top is 64 / 40 = 1.6 m and the flight 16
    // / 20 = 0.8 s, so 6 m/s carries the player about 4.8 m along z although the stick was let go.
    EXPECT_NEAR(top, 8.0f * 8.0f / (2 * 20), 0.1f) << "v² / 2g";
    const float flight = airFrames * kd::test::kFrame;
    EXPECT_NEAR(flight, 0.8f, 0.05f) << "2 v / g";
    EXPECT_NEAR(player->Position().z - takeOff.z, 6 * flight, 0.2f);
    EXPECT_NEAR(player->Position().x, takeOff.x, 0.01f) << "the stick steers only on the ground";
    world.Step(2);
    EXPECT_GT(player->Position().x, takeOff.x) << "on the ground again it steers";
}

TEST_F(PlayerMoveTest, APauseMovesNothing) {
    world.input().SetAxis("Vertical", 1);
    // Stick and button stay set through the pause and after it, so the jump at the end needs no
    // new press.
    world.input().SetButton("Jump", true);
    kd::Time::SetTimeScale(0);
    const Vec3 start = player->Position();
    world.RunSeconds(0.5f);
    EXPECT_EQ(player->Position(), start);
    // The scale is set through a static call and not on this world, so it is put back to 1 before
    // the test ends.
    kd::Time::SetTimeScale(1);
    world.Step(3);
    EXPECT_GT(player->Position().y, start.y) << "the held jump goes off when time runs again";
}

// ---- sprint ---------------------------------------------------------------------------------

class PlayerSprintTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.Floor();
        player = world.Walker("Player", {0, 0, 0});
        move = player->AddComponent<PlayerMove>();
        sprint = player->AddComponent<PlayerInputControllerC>();
        world.Step(20);
    }
    void TearDown() override { world.ExpectNoFaults(); }
    // Presses "Sprint" for one frame with the stick at `stick`.
    void Press(float stick) {
        world.input().SetAxis("Vertical", stick);
        // The button is still down on return; a caller that wants another press has to release it
        // and step a frame first.
        world.input().SetButton("Sprint", true);
        world.Step();
    }

    test::PlayerWorld world;
    kd::GameObject* player = nullptr;
    PlayerMove* move = nullptr;
    PlayerInputControllerC* sprint = nullptr;
};

TEST_F(PlayerSprintTest, StartsOnlyFromAStickAboveNineTenthsOnTheGround) {
    struct Case {
        float stick;
        bool inAir;
        bool sprints;
    };
    // The limit is strict: exactly 0.9 does not start a sprint. The airborne row repeats the 0.95
    // that works on the ground, so height is the only difference.
    const Case cases[] = {{0.95f, false, true}, {1.0f, false, true}, {0.9f, false, false}, {0.5f, false, false}, {0.95f, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stick " << c.stick << (c.inAir ? " in the air" : " on the ground"));
        // The component is shared by the rows, so flag, speed and button go back to walking before
        // each one.
        sprint->sprint = false;
        move->speed = sprint->walkSpeed;
        world.input().SetButton("Sprint", false);
        // Three frames of falling use up very little of the 6 m, so the press still comes in the
        // air.
        player->SetPosition({0, c.inAir ? 6.0f : 0.0f, 0});
        world.Step(2);
        Press(c.stick);
        EXPECT_EQ(sprint->sprint, c.sprints);
        // The flag rises in the frame of the press while the mover still has 6; only the step
        // after it brings 12.
        EXPECT_EQ(move->speed, 6) << "the speed follows from the next frame";
        world.Step();
        EXPECT_EQ(move->speed, c.sprints ? 12 : 6);
    }
}

TEST_F(PlayerSprintTest, EachEndRestoresTheWalkSpeedInTheSameFrame) {
    struct Case {
        const char* what;
        void (*end)(kd::Input&);
    };
    // Each row changes one input and leaves the others as they sustain a sprint, so any one of
    // them ends it alone: releasing the button works with Shift still down, and releasing Shift
    // works with the button still down.
    const Case cases[] = {
        {"Sprint released", [](kd::Input& in) { in.SetButton("Sprint", false); }},
        {"stick under 0.02", [](kd::Input& in) { in.SetAxis("Vertical", 0.019f); }},
        {"Fire1 pressed", [](kd::Input& in) { in.SetButton("Fire1", true); }},
        {"left Shift released", [](kd::Input& in) { in.SetKey("LeftShift", false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the Fire1 that an earlier row left pressed, since it would end the new sprint.
        world.input().SetButton("Fire1", false);
        world.Step();
        Press(1);
        world.input().SetKey("LeftShift", true);  // the desktop's sprint key, held as well
        world.Step(3);
        ASSERT_TRUE(sprint->sprint);
        ASSERT_EQ(move->speed, 12);
        c.end(world.input());
        // One step has to clear the flag and bring the speed back to 6, unlike the start, where
        // the speed lags by a frame.
        world.Step();
        EXPECT_FALSE(sprint->sprint);
        EXPECT_EQ(move->speed, 6);
        world.input().SetAxis("Vertical", 1);
        // A frame with both sprint inputs up makes the next row's Press a new press.
        world.input().SetButton("Sprint", false);
        world.input().SetKey("LeftShift", false);
        world.Step();
    }
}

TEST_F(PlayerSprintTest, ASprintLastsWhileTheStickStaysAtTwoHundredthsAndDisablingKeepsIt) {
    Press(1);
    // Exactly 0.02 keeps the sprint, while the 0.019 used above ends it. Starting needs more than
    // 0.9, so between the two limits a running sprint goes on but none begins.
    world.input().SetAxis("Vertical", 0.02f);
    world.Step(10);
    EXPECT_TRUE(sprint->sprint);
    EXPECT_EQ(move->speed, 12);
    sprint->SetEnabled(false);
    // A centred stick would end the sprint if the controller were still running.
    world.input().SetAxis("Vertical", 0);
    world.Step();
    EXPECT_TRUE(sprint->sprint) << "a disabled controller leaves the sprint as it is";
    EXPECT_EQ(move->speed, 12);
}

// ---- animation ------------------------------------------------------------------------------

class PlayerAnimationTest : public ::testing::Test {
protected:
    // Builds the same player for both animation paths: an Animator with a controller file, or an
    // Animation holding four clips. It must run first in each test, since the pointers are null
    // until then.
    void Build(bool stateMachine) {
        world.Floor();
        player = world.Walker("Player", {0, 0, 0});
        world.Create("Body", player);
        driver = world.Driver(5, player);
        player->AddComponent<PlayerMove>()->speed = 0;  // keeps it grounded, on the spot
        sprint = player->AddComponent<PlayerInputControllerC>();
        sprint->SetEnabled(false);  // the tests set the sprint flag themselves
        if (stateMachine) {
            animator = player->AddComponent<kd::Animator>();
            animator->controller.path = "anim/player.controller.json";
        } else {
            clips = player->AddComponent<kd::Animation>();
            // Nothing plays by itself, so the current clip is the one that PlayerAnimationC chose.
            clips->playAutomatically = false;
            for (const char* c : {"idle", "walk", "run", "die"}) clips->clips.push_back({std::string("anim/") + c + ".clip.json"});
        }
        anim = player->AddComponent<PlayerAnimationC>();
        anim->b_Animator = stateMachine;
        anim->runMaxAnimationSpeed = 0.8f;
        anim->idle.path = "anim/idle.clip.json";
        anim->walk.path = "anim/walk.clip.json";
        anim->run.path = "anim/run.clip.json";
        anim->die.path = "anim/die.clip.json";
        world.Step(20);
        ASSERT_TRUE(player->GetComponent<kd::CharacterController>()->isGrounded());
    }
    void TearDown() override { world.ExpectNoFaults(); }
    // Writes the driver's field by its reflected name, so a test can change the level between
    // frames.
    void SetLevel(int level) { test::standin::FieldOf<int>("GameManager", driver, "Level") = level; }

    test::PlayerWorld world;
    kd::GameObject* player = nullptr;
    kd::Component* driver = nullptr;
    PlayerInputControllerC* sprint = nullptr;
    kd::Animator* animator = nullptr;
    kd::Animation* clips = nullptr;
    PlayerAnimationC* anim = nullptr;
};

TEST_F(PlayerAnimationTest, StateMachineGaitTable) {
    Build(true);
    EXPECT_FLOAT_EQ(animator->speed, 0.8f) << "the start speed";
    // Differs from the start speed 0.8 and from the 1, 1.2 and 1.6 that the gaits set, so a frame
    // that leaves the speed alone can be told apart.
    constexpr float kUnchanged = 0.7f;
    struct Case {
        float v;
        bool sprinting;
        int level;
        bool walk;
        bool run;  // "run" is preset true, so an untouched one reads true
        float speed;
    };
    // The level matters only in a sprint with the stick above 0.9: at 23 "walk" goes off and the
    // speed is 1.2, at 5 "walk" goes on, "run" is left alone and the speed is 1.6. A sprint at
    // exactly 0.9 matches no gait, so "walk" goes off and the speed stays.
    const Case cases[] = {
        {0.5f, false, 5, true, false, 1},          {0.5f, true, 23, true, false, 1},
        {0.95f, false, 5, true, false, 1},         {0.95f, true, 23, false, true, 1.2f},
        {0.95f, true, 5, true, true, 1.6f},        {-0.5f, false, 5, true, false, 1},
        {-0.5f, true, 23, true, false, 1},         {0.0f, false, 5, false, true, kUnchanged},
        {0.01f, true, 5, false, true, kUnchanged}, {-0.01f, false, 5, false, true, kUnchanged},
        {0.9f, true, 23, false, true, kUnchanged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "v " << c.v << " sprint " << c.sprinting << " level " << c.level);
        SetLevel(c.level);
        sprint->sprint = c.sprinting;
        world.input().SetAxis("Vertical", c.v);
        // Preset to the opposite of what is expected, so a row passes only if the frame really
        // wrote "walk".
        animator->SetBool("walk", !c.walk);
        animator->SetBool("run", true);
        animator->speed = kUnchanged;
        world.Step();
        EXPECT_EQ(animator->GetBool("walk"), c.walk);
        EXPECT_EQ(animator->GetBool("run"), c.run);
        EXPECT_FLOAT_EQ(animator->speed, c.speed);
    }
}

TEST_F(PlayerAnimationTest, StateMachineInTheAirAndUnderAPause) {
    Build(true);
    world.input().SetAxis("Vertical", 0.5f);
    world.Step();
    ASSERT_TRUE(animator->GetBool("walk"));
    kd::Time::SetTimeScale(0);
    // A centred stick turns "walk" off in a running frame, so its staying on shows that the paused
    // frames skipped the update.
    world.input().SetAxis("Vertical", 0);
    world.Step(5);
    EXPECT_TRUE(animator->GetBool("walk")) << "a pause leaves the animation alone";
    kd::Time::SetTimeScale(1);
    player->SetPosition({0, 8, 0});
    // On the ground 0.5 means walking, so only the height can turn "walk" off here.
    world.input().SetAxis("Vertical", 0.5f);
    world.Step(2);
    EXPECT_FALSE(animator->GetBool("walk")) << "in the air \"walk\" is off";
}

TEST_F(PlayerAnimationTest, ClipPlayerShowsWalkRunOrIdleAndKeepsAClipRunning) {
    Build(false);
    EXPECT_FLOAT_EQ(clips->Speed("run"), 0.8f) << "the start speed goes to the run clip";
    struct Case {
        float v;
        bool sprinting;
        const char* clip;
    };
    // Differs from the state machine: pulling back shows idle, not walk, and so does a sprint at
    // exactly 0.9.
    const Case cases[] = {{0.5f, false, "walk"}, {0.95f, true, "run"},   {0.95f, false, "walk"},
                          {-0.5f, true, "idle"}, {0.0f, false, "idle"}, {0.9f, true, "idle"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "v " << c.v << " sprint " << c.sprinting);
        sprint->sprint = c.sprinting;
        world.input().SetAxis("Vertical", c.v);
        world.Step();
        EXPECT_EQ(clips->CurrentClipName(), c.clip);
    }
    // A steady stick plays its clip on: the pose moves on from the clip's first frame.
    world.input().SetAxis("Vertical", 0.5f);
    // If the clip were started again in every frame, the body would stay near its first pose and
    // never pass 2 degrees.
    world.RunSeconds(0.6f);
    EXPECT_EQ(clips->CurrentClipName(), "walk");
    EXPECT_GT(player->Find("Body")->LocalEulerAngles().x, 2.0f);

    player->SetPosition({0, 8, 0});
    world.Step(2);
    EXPECT_EQ(clips->CurrentClipName(), "run") << "in the air the run clip shows";
}

TEST_F(PlayerAnimationTest, AnimPlayLogsAndPlaysDie) {
    Build(false);
    // With the component disabled and no frame stepped, the clip seen below can only come from the
    // direct call.
    anim->SetEnabled(false);
    anim->AnimPlay();
    EXPECT_TRUE(world.Logged("kjas"));
    EXPECT_EQ(clips->CurrentClipName(), "die");
}

}  // namespace
}  // namespace kinday
