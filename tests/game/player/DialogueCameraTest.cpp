// The dialogue cameras taking the gameplay camera from the follow camera and handing it back.
#include <gtest/gtest.h>

#include <cmath>

#include "game/player/CameraLerp.h"
#include "game/player/CameraMoveLeft.h"
#include "game/player/CameraMoveRight.h"
#include "game/player/RPGCamera.h"
#include "tests/game/player/PlayerWorld.h"

namespace kinday {
namespace {

using kd::Vec3;
using test::Near;

// One camera object carries the follow camera and the three components that can take over from it.
// At rest only `rpg` is enabled; a taker runs while `rpg` is off, and `rpg` coming on again is how
// the tests recognise the end of a take-over.
class CameraDialogueTest : public ::testing::Test {
protected:
    void SetUp() override {
        kd::GameObject* player = world.Create("Player");
        world.Driver(0, player);
        camera = world.Create("MainCamera");
        // The camera stays inactive while it is put together, so nothing on it runs before its
        // targets and speeds are set.
        camera->SetActive(false);
        rpg = camera->AddComponent<RPGCamera>();
        rpg->target = player;
        rpg->LevelRotation = {0};
        glide = camera->AddComponent<CameraLerp>();
        glide->SetEnabled(false);
        glide->time = 0.5f;
        focus = world.Create("Focus");
        focus->SetPosition({0, 1, 0});
        left = camera->AddComponent<CameraMoveLeft>();
        right = camera->AddComponent<CameraMoveRight>();
        // A braced list needs a single element type, hence the casts of both arcs to their common
        // base.
        for (CameraArc* arc : {static_cast<CameraArc*>(left), static_cast<CameraArc*>(right)}) {
            arc->SetEnabled(false);
            arc->Target = focus;
            arc->Target_fwd_speed = 0.4f;
            arc->Cam_Rotate_Speed = 60;
            arc->Cam_fwd_speed = 1;
        }
        camera->SetActive(true);
        world.Step();  // the follow camera places it behind the player, looking along +z
    }
    void TearDown() override { world.ExpectNoFaults(); }
    // What a staged task does to begin an arc.
    void BeginArc(CameraArc* arc, bool conversation) {
        arc->SetEnabled(true);
        rpg->SetEnabled(false);
        if (conversation) arc->chat = true;
    }
    // Seconds until the follow camera is on again, stepping at most `limit`.
    float UntilFollowing(float limit) {
        for (float t = 0; t < limit; t += kd::test::kFrame) {
            world.Step();
            if (rpg->Enabled()) return t + kd::test::kFrame;
        }
        // The negative result makes a timeout fail in the callers: -1 is far from the expected
        // durations, and even with the 1.9 s added by the first test it gives only 0.9.
        return -1;
    }

    test::PlayerWorld world;
    kd::GameObject* camera = nullptr;
    kd::GameObject* focus = nullptr;
    RPGCamera* rpg = nullptr;
    CameraLerp* glide = nullptr;
    CameraMoveLeft* left = nullptr;
    CameraMoveRight* right = nullptr;
};

TEST_F(CameraDialogueTest, AnArcWithoutAConversationGivesTheCameraBackAfterTwoAndAHalfSeconds) {
    // The right arc comes round twice, so the test also shows that an arc can run again after the
    // other one has been used.
    for (CameraArc* arc : {static_cast<CameraArc*>(right), static_cast<CameraArc*>(left), static_cast<CameraArc*>(right)}) {
        SCOPED_TRACE(arc->TypeName());
        kd::Log::Get().Clear();
        const Vec3 start = camera->Position();
        // The sideways axis is taken before the arc turns the camera, so left and right are
        // measured against the starting view.
        const Vec3 side = camera->Right();
        BeginArc(arc, false);
        world.RunSeconds(0.5f);
        const Vec3 out = camera->Position();
        EXPECT_NEAR(out.y - start.y, 0.5f, 0.05f) << "rises one unit a second";
        const float travelled = Vec3::Dot(out - start, side);
        if (arc == right) EXPECT_GT(travelled, 0.3f) << "towards its right";
        else EXPECT_LT(travelled, -0.3f) << "towards its left";
        world.RunSeconds(1.4f);
        EXPECT_TRUE(Near(camera->Position(), out, 0.06f)) << "holds";
        // 0.5 + 1.4 = 1.9 s have already passed, so about 0.6 s should remain until the follow
        // camera is back.
        const float back = UntilFollowing(1.0f) + 1.9f;
        EXPECT_NEAR(back, 2.5f, 2.5f * kd::test::kFrame);
        EXPECT_FALSE(arc->Enabled());
        EXPECT_TRUE(Near(camera->Position(), start, 0.15f)) << "came back the same way";
        EXPECT_EQ(world.Logged("co1"), arc == right) << "only the right arc logs";
        world.Step(5);  // the follow camera places the camera again
    }
}

TEST_F(CameraDialogueTest, AConversationHoldsTheArcUntilStopChat) {
    BeginArc(left, true);
    world.RunSeconds(0.6f);
    const Vec3 held = camera->Position();
    // Five seconds is twice the 2.5 s an arc lasts without a conversation, so only `chat` can be
    // holding it.
    world.RunSeconds(5);
    EXPECT_TRUE(Near(camera->Position(), held, 0.001f));
    EXPECT_FALSE(rpg->Enabled());
    EXPECT_TRUE(left->Enabled());
    left->FunStopChat();  // the dialogue box closes the conversation
    const float back = UntilFollowing(1.0f);
    EXPECT_NEAR(back, 0.5f, 2.5f * kd::test::kFrame);
    EXPECT_FALSE(left->chat);
    EXPECT_FALSE(left->Enabled());

    // A later conversation on the other arc is closed by that one.
    world.Step(3);
    BeginArc(right, true);
    world.RunSeconds(1);
    // Each arc keeps its own flag: starting the right one must not reopen the conversation already
    // closed on the left.
    EXPECT_FALSE(left->chat);
    EXPECT_TRUE(right->chat);
    right->FunStopChat();
    EXPECT_GT(UntilFollowing(1.0f), 0);
    EXPECT_FALSE(right->chat);
}

TEST_F(CameraDialogueTest, CameraMoveStartsOneArcNotTwo) {
    right->CameraMove();
    EXPECT_TRUE(right->Enabled());
    EXPECT_FALSE(rpg->Enabled());
    const float back = UntilFollowing(3.0f);
    EXPECT_NEAR(back, 2.5f, 2.5f * kd::test::kFrame);
    // The follow camera is already back; the extra half second gives a second arc, if one were
    // queued, time to switch it off again.
    world.RunSeconds(0.5f);
    EXPECT_TRUE(rpg->Enabled()) << "no second arc takes the camera again";
    EXPECT_FALSE(right->Enabled());
}

TEST_F(CameraDialogueTest, CameraLerpGlidesHoldsAndComesBackOnce) {
    const Vec3 start = camera->Position();
    const kd::Quat startRot = camera->Rotation();
    kd::GameObject* marker = world.Create("Camlerp");
    marker->SetPosition({5, 3, 5});
    marker->SetEulerAngles({20, 90, 0});
    glide->Pos = marker;
    glide->SetEnabled(true);
    world.Step();
    EXPECT_FALSE(rpg->Enabled());
    const float initial = Vec3::Distance(start, marker->Position());
    // `initial` is measured from before the first step and `last` from after it. With the loop's
    // 60 steps that makes 61 in all, the exponent used below.
    float last = Vec3::Distance(camera->Position(), marker->Position());
    for (int i = 0; i < 60; ++i) {
        world.Step();
        const float now = Vec3::Distance(camera->Position(), marker->Position());
        EXPECT_LE(now, last) << "frame " << i;
        last = now;
    }
    // A thirtieth of the remaining way a frame: 13 % left after a second.
    EXPECT_NEAR(last / initial, std::pow(29.0f / 30, 61), 0.02f);
    world.RunSeconds(1.5f);  // time + 2 seconds after the start: the glide ends
    // At 60 frames a second, 2.5 s are 150 steps, and (29/30)^150 leaves about 0.6 % of the way,
    // just under the 1 % allowed.
    EXPECT_LT(Vec3::Distance(camera->Position(), marker->Position()), 0.01f * initial);
    EXPECT_LT(kd::Quat::Angle(camera->Rotation(), marker->Rotation()), 1.0f);
    const Vec3 ended = camera->Position();
    // Moving the marker after the glide has ended shows that the camera no longer follows it.
    marker->SetPosition({-5, 3, 5});
    world.RunSeconds(1);
    EXPECT_TRUE(Near(camera->Position(), ended, 0.0001f)) << "holds where the glide ended";
    EXPECT_FALSE(rpg->Enabled());
    EXPECT_TRUE(glide->Enabled());

    // The way back is another glide to the same marker, which takes over the camera's starting
    // pose at once, before any step. It therefore lasts time + 2 = 2.5 s as well.
    glide->CameraComeBack();
    EXPECT_TRUE(Near(marker->Position(), start, 0.0001f)) << "the marker is moved for good";
    EXPECT_LT(kd::Quat::Angle(marker->Rotation(), startRot), 0.01f);
    const float back = UntilFollowing(3.0f);
    EXPECT_NEAR(back, 2.5f, 2.5f * kd::test::kFrame);
    EXPECT_FALSE(glide->Enabled());

    marker->SetPosition({9, 9, 9});
    glide->SetEnabled(true);
    world.RunSeconds(1);
    EXPECT_TRUE(rpg->Enabled()) << "a second enabling does not take the camera";
    // The marker is now roughly 17 units away. A second of gliding would leave about 13 % of that,
    // some 2 units, so a distance above 5 proves that no glide ran.
    EXPECT_GT(Vec3::Distance(camera->Position(), marker->Position()), 5);
}

TEST_F(CameraDialogueTest, AnEarlyComeBackStillGlidesAllTheWayBack) {
    const Vec3 start = camera->Position();
    kd::GameObject* marker = world.Create("Camlerp");
    marker->SetPosition({6, 4, 0});
    glide->time = 1;
    glide->Pos = marker;
    glide->SetEnabled(true);
    world.RunSeconds(2.5f);
    glide->CameraComeBack();
    // Were the way back cut off at 3 s, it would have had 30 frames and still have 36 % to go,
    // well over the 10 % allowed. Stopping at 2.9 s also stays short of the return's own 3 s, so
    // the follow camera has not placed the camera yet.
    world.RunSeconds(2.9f);  // past the outward timer's end at 3 s
    EXPECT_LT(Vec3::Distance(camera->Position(), start), 0.1f * Vec3::Distance(start, {6, 4, 0}));
}

TEST_F(CameraDialogueTest, AZeroGlideTimeJumpsEvenInAPause) {
    kd::GameObject* marker = world.Create("Camlerp");
    marker->SetPosition({2, 2, 2});
    glide->time = 0;
    glide->Pos = marker;
    // With time stopped, a glide that waited for scaled seconds would never finish. Two ordinary
    // glide steps would still leave 93 % of the way, so only a jump can pass.
    kd::Time::SetTimeScale(0);
    glide->SetEnabled(true);
    world.Step(2);
    // The time scale is set through a static call and not on this world, so it is put back before
    // the test ends.
    kd::Time::SetTimeScale(1);
    EXPECT_TRUE(Near(camera->Position(), {2, 2, 2}, 0.0001f));
}

}  // namespace
}  // namespace kinday
