// Scene data binds every field of the player's, camera and walker components by its name.
#include <gtest/gtest.h>

#include "engine/scene/SceneFile.h"
#include "game/characters/FootPrint_Instan.h"
#include "game/characters/NavMeshTest.h"
#include "game/player/CamStyleMove.h"
#include "game/player/CameraLerp.h"
#include "game/player/CameraMoveRight.h"
#include "game/player/PlayerAnimationC.h"
#include "game/player/PlayerInputControllerC.h"
#include "game/player/PlayerMove.h"
#include "game/player/PlayerTexture.h"
#include "game/player/RPGCamera.h"

namespace kinday {
namespace {

// Builds a scene from JSON text that sets fields on the player's, camera and walker components,
// and fails on every fault the builder reports. The fault list covers the whole text; the checks
// after it sample single values to show that they reached the right field. No engine runs here:
// the components are built and read, but no frame is stepped.
TEST(PlayerSceneData, EveryFieldLoadsByItsName) {
    // Neighbouring numbers mostly differ, such as 5, 7 and 18 on PlayerMove, so a value that lands
    // in the wrong field shows. Player's components name Model0 before that object is listed, so
    // references have to resolve whatever the order of the objects.
    const char* text = R"({
      "name": "Bindings",
      "objects": [
        { "name": "Player", "components": [
            { "type": "PlayerMove", "speed": 5, "jumpSpeed": 7, "gravity": 18 },
            { "type": "PlayerInputControllerC", "unableToMove": true, "mainModel": "Model0", "walkSpeed": 4,
              "sprintSpeed": 9, "sprint": false },
            { "type": "PlayerAnimationC", "b_Animator": true, "runMaxAnimationSpeed": 1.1, "backMaxAnimationSpeed": 0.9,
              "sprintAnimationSpeed": 1.4, "mainModel": "Model0", "idle": "anim/idle.clip.json",
              "walk": "anim/walk.clip.json", "run": "anim/run.clip.json", "jump": "anim/idle.clip.json",
              "attack": "anim/idle.clip.json", "die": "anim/die.clip.json" },
            { "type": "MoveMouse", "speedH": 3, "speedV": 4 },
            { "type": "TargetMove", "forwardSpeed": 1, "backSpeed": 2, "rightSpeed": 3, "leftSpeed": 4, "upSpeed": 5, "downSpeed": 6 },
            { "type": "LookMe", "Target": "Model0" } ] },
        { "name": "Bars", "components": [
            { "type": "PlayerControl", "CurrentPlayer": "Player" },
            { "type": "PlayerRotate", "CurrentPlayer": "Player" } ] },
        { "name": "Model0" }, { "name": "Model1" },
        { "name": "Outfits", "components": [
            { "type": "PlayerTexture", "Player": ["Model0", "Model1"], "tex1": ["tex/home0.png", "tex/home1.png"],
              "tex2": ["tex/school0.png", "tex/school1.png"], "tex3": ["tex/sport0.png", "tex/sport1.png"] } ] },
        { "name": "MainCamera", "components": [
            { "type": "RPGCamera", "target": "Player", "targetHeight": 1.5, "targetSide": 0.2, "distance": 5,
              "maxDistance": 7, "minDistance": 2, "xSpeed": 120, "ySpeed": 100, "yMinLimit": -5, "yMaxLimit": 60,
              "zoomRate": 70, "rotationDampening": 2, "x": 10, "y": 5, "LevelRotation": [0, 90, 180] },
            { "type": "CamStyleMove", "target": "Player", "targetHeight": 1.5, "targetSide": 0.2, "distance": 5,
              "maxDistance": 7, "minDistance": 2, "xSpeed": 120, "ySpeed": 100, "x": 10, "y": 5, "yMinLimit": -5,
              "yMaxLimit": 60, "CamMoveSpeed": 80, "CamStopSpeed": 40,
              "CM": [ { "InitialSpeed": 120, "FinalSpeed": 40 }, { "InitialSpeed": 30, "FinalSpeed": -50 } ] },
            { "type": "CameraLerp", "enabled": false, "Pos": "Model1", "time": 0.8 },
            { "type": "CameraMoveLeft", "enabled": false, "Target": "Model0", "chat": false, "Target_fwd_speed": 0.5,
              "Cam_Rotate_Speed": 40, "Cam_fwd_speed": 1.5 },
            { "type": "CameraMoveRight", "enabled": false, "Target": "Model0", "Target_fwd_speed": 0.6,
              "Cam_Rotate_Speed": 45, "Cam_fwd_speed": 1.2 } ] },
        { "name": "Mother", "components": [
            { "type": "NavMeshTest", "Destination": "Model1", "distance": 0, "stopingDistance": 0.7, "temp": "Model0",
              "dog": true, "KeepGoing": true } ] },
        { "name": "Guide", "components": [
            { "type": "NavMeshMove", "Destination": "Model1", "StoppingDistance": 1.5, "speed": 2.5 } ] },
        { "name": "Trail", "components": [
            { "type": "FootPrint_Instan", "NavObj": "Guide", "FootPrint": "Model0", "heightAdjustment": 0.02 } ] },
        { "name": "Spots", "components": [
            { "type": "InitiatePosition", "Initiate": true, "Player": "Mother", "Navigation": true, "Destination": "Model1" },
            { "type": "PositionInitializer", "TheObject": "Mother" },
            { "type": "TakePosition", "Obj": "Mother", "meshOn": true, "Destination": "Model1" } ] }
      ]
    })";
    // The fixture folder is the root for the asset paths in the text.
    kd::SceneBuilder builder(std::string(KINDAY_TEST_FIXTURES) + "/player");
    kd::BuiltScene scene = builder.BuildText(text, "bindings.json");
    // Stops here if the text is not valid, since the lookups below would then have no objects to
    // work on.
    ASSERT_TRUE(scene.parsed);
    // Reports each fault as a failure of its own and carries on, so one run shows all the names
    // that did not bind.
    for (const kd::SceneFault& f : scene.faults) ADD_FAILURE() << f.Format();

    // Looks through the root objects only, which is enough because the text nests none. The
    // pointer is borrowed from the scene, which must outlive it, and is null for an unknown name.
    auto find = [&](const char* name) -> kd::GameObject* {
        for (auto& root : scene.roots)
            if (root->name == name) return root.get();
        return nullptr;
    };
    kd::GameObject* player = find("Player");
    // The lookups that follow dereference their result directly, so their names must match the
    // text exactly.
    ASSERT_TRUE(player);
    EXPECT_EQ(player->GetComponent<PlayerMove>()->gravity, 18);
    EXPECT_EQ(player->GetComponent<PlayerInputControllerC>()->sprintSpeed, 9);
    EXPECT_EQ(player->GetComponent<PlayerAnimationC>()->die.path, "anim/die.clip.json");
    auto* swing = find("MainCamera")->GetComponent<CamStyleMove>().Get();
    // Fatal on purpose: the next line reads entry 1 and must not run on a shorter list.
    ASSERT_EQ(swing->CM.size(), 2u);
    // Checks a list of structures: the second entry's own field, including its negative sign.
    EXPECT_EQ(swing->CM[1].FinalSpeed, -50);
    EXPECT_EQ(find("MainCamera")->GetComponent<RPGCamera>()->LevelRotation.back(), 180);
    EXPECT_EQ(find("MainCamera")->GetComponent<CameraMoveRight>()->Cam_Rotate_Speed, 45);
    // "enabled" is read back through the component's Enabled() state and not through a data field
    // of CameraLerp.
    EXPECT_FALSE(find("MainCamera")->GetComponent<CameraLerp>()->Enabled());
    EXPECT_EQ(find("Outfits")->GetComponent<PlayerTexture>()->tex3[1].path, "tex/sport1.png");
    EXPECT_TRUE(find("Mother")->GetComponent<NavMeshTest>()->KeepGoing);
    // An exact comparison, so the decimal 0.02 in the text has to become the same float as the
    // literal.
    EXPECT_EQ(find("Trail")->GetComponent<FootPrint_Instan>()->heightAdjustment, 0.02f);
}

}  // namespace
}  // namespace kinday
