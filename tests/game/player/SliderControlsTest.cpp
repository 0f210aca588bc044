// The slider scheme (forward/back and turn scroll bars, W and S keys) and the outfits.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Scrollbar.h"
#include "game/player/PlayerControl.h"
#include "game/player/PlayerRotate.h"
#include "game/player/PlayerTexture.h"
#include "tests/game/player/PlayerWorld.h"

namespace kinday {
namespace {

// Tests the scroll bars and keys that drive the player's animator and heading, then the component
// that puts outfit textures on the models. The slider tests preset the animator's outputs, step a
// frame and compare, which shows what was written and what was left alone. The Run flag, the shop
// index and stopControls are static and shared between tests, so PlayerWorld or the fixture resets
// them. The outfit component picks its renderers once, at its start, but looks up the texture
// index at each call, so its lists must be filled before the first step.
class PlayerSliderTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerControl::stopControls = false;
        player = world.Create("Player");
        world.Create("Body", player);
        world.Driver(0, player);
        animator = player->AddComponent<kd::Animator>();
        animator->controller.path = "anim/player.controller.json";
        kd::GameObject* forward = world.Create("ForwardBar");
        forwardBar = forward->AddComponent<kd::Scrollbar>();
        // 0.5 is the rest position of both bars, so the first step neither moves nor turns the
        // player.
        forwardBar->value = 0.5f;
        control = forward->AddComponent<PlayerControl>();
        control->CurrentPlayer = player;
        kd::GameObject* turn = world.Create("TurnBar");
        turnBar = turn->AddComponent<kd::Scrollbar>();
        turnBar->value = 0.5f;
        rotate = turn->AddComponent<PlayerRotate>();
        rotate->CurrentPlayer = player;
        world.Step();
    }
    void TearDown() override {
        // The flag is static and outlives this fixture, so it is cleared for whatever runs next.
        PlayerControl::stopControls = false;
        world.ExpectNoFaults();
    }
    // Marks every output so that an untouched one shows.
    void Preset(bool walk, bool back, bool run, float speed) {
        // An output shows that it was written only where the preset differs from the expected
        // value; the speed 0.7 is one that the bar never sets.
        animator->SetBool("walk", walk);
        animator->SetBool("back", back);
        animator->SetBool("run", run);
        animator->speed = speed;
    }
    void ExpectState(bool walk, bool back, bool run, float speed) {
        EXPECT_EQ(animator->GetBool("walk"), walk);
        EXPECT_EQ(animator->GetBool("back"), back);
        EXPECT_EQ(animator->GetBool("run"), run);
        EXPECT_FLOAT_EQ(animator->speed, speed);
    }
    // A signed angle around zero: a heading of 359.8 reads as -0.2, so the checks near 0 do not
    // fail on the wrap.
    float Yaw() { return kd::Mathf::DeltaAngle(0, player->EulerAngles().y); }

    test::PlayerWorld world;
    kd::GameObject* player = nullptr;
    kd::Animator* animator = nullptr;
    kd::Scrollbar* forwardBar = nullptr;
    kd::Scrollbar* turnBar = nullptr;
    PlayerControl* control = nullptr;
    PlayerRotate* rotate = nullptr;
};

TEST_F(PlayerSliderTest, ForwardBarPositionsAndTheRunFlag) {
    struct Case {
        float position;
        bool run;
        bool walk, back, runParam;
        float speed;
    };
    // Preset before each: walk false, back true, run true, speed 0.7.
    const Case cases[] = {
        {0.2f, false, false, true, false, 0.7f},  // pulled back: speed untouched
        {0.2f, true, false, true, false, 0.7f},
        {0.8f, false, true, false, true, 1.0f},   // pushed: "run" never touched by the bar
        {0.8f, true, true, false, true, 1.6f},
        {0.5f, true, false, true, true, 0.7f},    // rest: nothing
    };
    // The flag alone does nothing at rest. With the bar pushed it lifts the speed from 1.0 to 1.6,
    // and with the bar pulled back it changes nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "bar " << c.position << " Run " << c.run);
        test::PlayerWorld::Run() = c.run;
        forwardBar->SetValue(c.position);
        Preset(false, true, true, 0.7f);
        world.Step();
        ExpectState(c.walk, c.back, c.runParam, c.speed);
    }
}

TEST_F(PlayerSliderTest, WAndSKeysPressedAndReleased) {
    Preset(true, false, true, 0.7f);
    world.input().SetKey("S", true);
    world.Step();
    ExpectState(true, false, true, 0.7f);  // development shortcuts only
    // Released and stepped while the shortcuts are still off, so that the S below counts as a new
    // press.
    world.input().SetKey("S", false);
    world.Step();
    world.engine.devShortcuts = true;
    world.input().SetKey("S", true);
    world.Step();
    ExpectState(false, true, false, 0.7f);
    world.input().SetKey("S", false);
    world.Step();
    ExpectState(false, false, false, 0.7f);

    // The shared flag decides what W turns on: "run" while it is set, "walk" while it is not.
    // Releasing W clears either one.
    test::PlayerWorld::Run() = true;
    world.input().SetKey("W", true);
    world.Step();
    ExpectState(false, false, true, 0.7f);
    world.input().SetKey("W", false);
    world.Step();
    ExpectState(false, false, false, 0.7f);

    test::PlayerWorld::Run() = false;
    world.input().SetKey("W", true);
    world.Step();
    ExpectState(true, false, false, 0.7f);
    // W is still down from the step before, so these presets would be overwritten if the key acted
    // while held.
    Preset(false, true, true, 0.7f);
    world.Step();
    ExpectState(false, true, true, 0.7f);  // held, not pressed again: nothing new
}

TEST_F(PlayerSliderTest, RunFastTogglesTheSharedFlag) {
    // PlayerWorld starts with the flag false, so the first call sets it and the second clears it.
    control->RunFast();
    EXPECT_TRUE(test::PlayerWorld::Run());
    control->RunFast();
    EXPECT_FALSE(test::PlayerWorld::Run());
}

TEST_F(PlayerSliderTest, TurnBarTurnsAtFiftyDegreesASecondEitherWay) {
    turnBar->SetValue(1.0f);
    world.RunSeconds(1);
    EXPECT_NEAR(Yaw(), 50, 0.5f);
    // Just off the rest position the bar already turns at the full rate, so another second adds 50
    // to the first 50.
    turnBar->SetValue(0.51f);
    world.RunSeconds(1);
    EXPECT_NEAR(Yaw(), 100, 0.5f) << "the rate does not depend on how far the bar is pulled";
    turnBar->SetValue(0.2f);
    // Two seconds the other way at 50 degrees a second undo the 100 degrees gained so far.
    world.RunSeconds(2);
    EXPECT_NEAR(Yaw(), 0, 0.5f);
    // The call puts the bar back to 0.5, and the second that follows shows that the turning has
    // stopped.
    rotate->abc();
    EXPECT_EQ(turnBar->value, 0.5f);
    world.RunSeconds(1);
    EXPECT_NEAR(Yaw(), 0, 0.5f);
}

TEST_F(PlayerSliderTest, StopControlsBlocksTheBarAndKeysButNotTheTurn) {
    world.engine.devShortcuts = true;
    PlayerControl::stopControls = true;
    forwardBar->SetValue(0.9f);
    turnBar->SetValue(0.9f);
    // The opposite of what a pushed bar writes for "walk" and "back", so the block shows as
    // unchanged values.
    Preset(false, true, true, 0.7f);
    world.input().SetKey("W", true);
    world.RunSeconds(1);
    ExpectState(false, true, true, 0.7f);
    EXPECT_NEAR(Yaw(), 50, 0.5f);
    PlayerControl::stopControls = false;
    world.Step();
    // The bar was moved during the block and acts as soon as it ends, with no new movement: 0.9
    // without Run gives "walk" on, "back" off and speed 1.0, while "run" keeps its preset.
    ExpectState(true, false, true, 1.0f);
}

// ---- outfits --------------------------------------------------------------------------------

class PlayerTextureTest : public ::testing::Test {
protected:
    void SetUp() override {
        holder = world.Create("GameManager");
        outfits = holder->AddComponent<PlayerTexture>();
        for (int i = 0; i < 3; ++i) {
            kd::GameObject* model = world.Create("Model" + std::to_string(i));
            renderers[i] = model->AddComponent<kd::MeshRenderer>();
            renderers[i]->SetMainTexture("player/tex/start.png");
            // The position in this list is the character's index, and the texture lists below use
            // the same order.
            outfits->Player.push_back(model);
        }
        for (int i = 0; i < 3; ++i) {
            outfits->tex1.push_back({"player/tex/home" + std::to_string(i) + ".png"});
            outfits->tex2.push_back({"player/tex/school" + std::to_string(i) + ".png"});
            outfits->tex3.push_back({"player/tex/sport" + std::to_string(i) + ".png"});
        }
        // A bystander with the same look: it must keep it.
        bystander = world.Create("Bystander")->AddComponent<kd::MeshRenderer>();
        bystander->SetMainTexture("player/tex/start.png");
    }
    void TearDown() override { world.ExpectNoFaults(); }
    // Reads the path on the renderer's own material, so a change to one model does not show on
    // another.
    std::string Tex(int model) const { return renderers[model]->material.mainTexture.path; }

    test::PlayerWorld world;
    kd::GameObject* holder = nullptr;
    PlayerTexture* outfits = nullptr;
    kd::MeshRenderer* renderers[3] = {};
    kd::MeshRenderer* bystander = nullptr;
};

TEST_F(PlayerTextureTest, ShopIndexZeroAndOneWithTheThreeSets) {
    struct Case {
        int shop;
        void (PlayerTexture::*outfit)();
        std::string model0, model1;
    };
    // Index 0 dresses models 0 and 1, each with its own entry. Index 1 picks model 1 for both
    // renderers, so model 0 keeps its start texture.
    const Case cases[] = {
        {0, &PlayerTexture::Texture1, "player/tex/home0.png", "player/tex/home1.png"},
        {0, &PlayerTexture::Texture2, "player/tex/school0.png", "player/tex/school1.png"},
        {0, &PlayerTexture::Texture3, "player/tex/sport0.png", "player/tex/sport1.png"},
        {1, &PlayerTexture::Texture1, "player/tex/start.png", "player/tex/home1.png"},
        {1, &PlayerTexture::Texture2, "player/tex/start.png", "player/tex/school1.png"},
        {1, &PlayerTexture::Texture3, "player/tex/start.png", "player/tex/sport1.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "shop " << c.shop << " " << c.model1);
        for (auto* r : renderers) r->SetMainTexture("player/tex/start.png");
        test::PlayerWorld::ShopID() = c.shop;
        // A new component is needed for each row, because the old one would keep the renderers it
        // chose under an earlier index.
        kd::Destroy(outfits);
        world.Step();
        outfits = holder->AddComponent<PlayerTexture>();
        for (int i = 0; i < 3; ++i) outfits->Player.push_back(renderers[i]->gameObject());
        for (int i = 0; i < 3; ++i) {
            outfits->tex1.push_back({"player/tex/home" + std::to_string(i) + ".png"});
            outfits->tex2.push_back({"player/tex/school" + std::to_string(i) + ".png"});
            outfits->tex3.push_back({"player/tex/sport" + std::to_string(i) + ".png"});
        }
        // The lists are full by now, so the new component can choose its renderers in this step.
        world.Step();
        (outfits->*c.outfit)();
        EXPECT_EQ(Tex(0), c.model0);
        EXPECT_EQ(Tex(1), c.model1);
        EXPECT_EQ(Tex(2), "player/tex/start.png");
        EXPECT_EQ(bystander->material.mainTexture.path, "player/tex/start.png") << "each renderer has its own material";
    }
}

TEST_F(PlayerTextureTest, TheRendererIsChosenOnceTheTextureAtEachCall) {
    test::PlayerWorld::ShopID() = 2;
    world.Step();
    EXPECT_EQ(outfits->rend.Get(), renderers[2]);
    // The second renderer is model 1 whatever the index; only the first one follows the shop.
    EXPECT_EQ(outfits->rend2.Get(), renderers[1]);
    test::PlayerWorld::ShopID() = 0;
    outfits->Texture2();
    // Model 2 was chosen while the index was 2 and stays chosen. The index is 0 at the time of the
    // call, so model 2 gets entry 0's texture and model 0 gets none.
    EXPECT_EQ(Tex(2), "player/tex/school0.png") << "the same renderer, the texture of the new index";
    EXPECT_EQ(Tex(0), "player/tex/start.png");
}

// The football kit bought in the shop is worn in play; an index past the tables falls back to the
// first character with a fault, never past the end of a table.
TEST_F(PlayerTextureTest, TheChosenCharacterIsWornAndAnIndexPastTheTablesFallsBack) {
    test::PlayerWorld::ShopID() = 2;
    world.Step();
    outfits->Texture2();
    EXPECT_EQ(Tex(2), "player/tex/school2.png");
    test::PlayerWorld::ShopID() = 5;
    outfits->Texture3();
    EXPECT_EQ(Tex(2), "player/tex/sport0.png") << "the renderer stays, the texture is entry 0's";
    EXPECT_TRUE(world.Logged("InAppPurchase.ID 5 is outside PlayerTexture's outfit set"));
    // The fallback logs a fault that is expected here, and teardown would fail on it. The log is
    // cleared only after the message has been checked.
    kd::Log::Get().Clear();
}

TEST_F(PlayerTextureTest, OAndTKeysHoldOutfitsOneThenTwo) {
    world.input().SetKey("O", true);
    world.Step();
    EXPECT_EQ(Tex(0), "player/tex/start.png") << "development shortcuts only";
    world.engine.devShortcuts = true;
    // The key was never released, so the outfit that follows shows that O acts while held and not
    // only when pressed.
    world.input().SetKey("O", true);
    world.Step();
    EXPECT_EQ(Tex(0), "player/tex/home0.png");
    world.input().SetKey("T", true);
    world.Step();
    EXPECT_EQ(Tex(0), "player/tex/school0.png") << "both held: outfit 1, then outfit 2";
    world.input().SetKey("O", false);
    world.input().SetKey("T", false);
    // With both keys up nothing puts an outfit on again, so the third set survives the next frame.
    outfits->Texture3();
    world.Step();
    EXPECT_EQ(Tex(0), "player/tex/sport0.png");
}

}  // namespace
}  // namespace kinday
