// The level driver of the gameplay scene. On start it reads the stored level, opens that level's
// zone, fades the opening view, types the level's instruction and dresses and places the player;
// OK on the instruction switches on the controls the level needs. During play it offers the
// switches other components use (overlays, controls, fades, dialogues, the eye-blink scene), and it
// ends the level: success, failure, pause and the panel buttons that leave the level.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/level/LevelRules.h"
#include "game/level/ObjectLists.h"

namespace kinday {

class LevelEnbalesDisables;
class PlayerTexture;

class GameManager : public kd::Component {
    KD_COMPONENT(GameManager)
public:
    ObjectList LevelZones;                // one zone root per level index, each with a LevelEnbalesDisables
    kd::Ref<kd::GameObject> MainCamera;   // the walking camera, with the follow and dialogue cameras
    kd::Ref<kd::GameObject> Car;          // the family car
    kd::Ref<kd::GameObject> SuccessFailCam;  // the camera behind the success and failure panels
    kd::Ref<kd::GameObject> Player;       // the player character, with an Animator
    kd::Ref<kd::GameObject> CarCamera;    // the driving camera
    int Level = 0;                        // the current level, read from the stored "Level" on start
    kd::Asset<kd::AudioClip> Click;       // the button click
    ObjectList PlayModeGUI;               // the play overlay (GuiOn / GuiOff)
    ObjectList CarGUI;                    // the driving-control overlay
    ObjectList CharacterGUI;              // the walking-control overlay
    kd::Ref<kd::Image> f_Image;           // the full-screen fade image; its object has a CanvasGroup
    kd::Ref<kd::GameObject> CarInButton;  // the get-into-the-car button (the boarding triggers show it)
    kd::Ref<kd::Image> StartView;         // the opening view; its object has a CanvasGroup
    kd::Ref<kd::Text> StatementText;      // the label the instruction is typed into
    kd::Ref<kd::GameObject> OkButton;     // OK of the instruction panel (StartOk)
    kd::Ref<kd::Canvas> VehicleCanvas;    // the driving-controls canvas: enabled and disabled, never deactivated
    kd::Ref<kd::Animator> Map;            // the minimap panel ("On"); its object has the MinimapController
    kd::Ref<kd::Text> InfoText;           // the objective line
    kd::Ref<kd::Text> WinEndText;         // the closing line of the last level's success panel
    kd::Ref<kd::GameObject> DanceBtns;    // the dance buttons; not switched here
    kd::Ref<kd::GameObject> EyeCutScene;  // the eye-blink scene, with its EyeCutScene component
    kd::Ref<kd::GameObject> KickControls;   // the football level's kick overlay
    kd::Ref<kd::GameObject> LevelNineRace;  // switched off by the race starter
    ObjectList WalkGroundStudents;        // school-ground students, each with an agent and a NavMeshTest
    kd::Ref<kd::GameObject> Joystick;     // the walking joystick
    kd::Ref<kd::Button> CutSceneSkipButton;  // the camera cutscene's skip button
    kd::Ref<kd::Image> BannerLink;        // the cross-promotion links shown with the success panel
    kd::Ref<kd::Image> BannerLink1;
    kd::Ref<kd::Canvas> PopupCanvas;      // the pop-up layer of the pause, success and failure panels
    kd::Ref<kd::GameObject> Instruction;  // the instruction panel
    kd::Ref<kd::GameObject> Win;          // the success panel (levels 0 to 28)
    kd::Ref<kd::GameObject> Loose;        // the failure panel
    kd::Ref<kd::GameObject> RateUs;       // the rating prompt
    kd::Ref<kd::GameObject> Pause;        // the pause panel
    kd::Ref<kd::GameObject> Info;         // the information panel after the instruction
    kd::Ref<kd::GameObject> WinEnd;       // the success panel of the last level
    static bool Run;                      // walk/run toggle shared with the player's controls; cleared on start

    static constexpr float kClickVolume = 0.8f;
    static constexpr float kLetterTime = 0.05f;  // seconds per typed letter of the instruction
    // The fades by time, so they last as long at 30 or 120 frames a second as at 60, where they
    // were designed as a step a frame: the opening view a hundred steps of 0.01, the screen fade
    // twenty-one steps of 0.05 each way around a one-second hold.
    static constexpr float kViewFadeSeconds = 100.0f / 60.0f;
    static constexpr float kFadeSeconds = 21.0f / 60.0f;
    static constexpr float kFadeHoldSeconds = 1.0f;

    void Start() override;
    void Update() override;

    // Start and set-up
    void LetsView();
    void GuiOn();
    void GuiOff();
    void CharacterControls();
    void CharacterControlsOff();
    void CarControls();
    void PlayerCar();
    void LevelPositions();
    void ImageFade();
    void LevelInstructions();
    void StartOk();
    void InfoOk();
    void LevelRequirement();
    void PlayerUniform();
    void ButtonClick();
    void EyeBlinkCutScene(std::string statement, float time);
    void Chatting();

    // Outcome and pause
    void LevelComplete();
    void Success();
    void failLevel();
    void PauseMenu();
    void Resume();
    void Restart();
    void Home();
    void NextLevel();
    void HomeSuccess();
    void rateUs();
    void HideBanner();

    // Timed routines; some are started on the driver by other components.
    kd::Routine ViewRoutine();
    kd::Routine fading();
    kd::Routine unFading();
    kd::Routine Instructions();
    kd::Routine LevelInfo();
    kd::Routine LevelSuccessful();
    kd::Routine LevelFailed();

private:
    friend struct GameManagerRegistration;
    void Wear(Outfit outfit);
    void TrackOnMap(kd::GameObject* object);

    kd::Ref<LevelEnbalesDisables> PlayerPosition;  // the current zone's configuration
};

}  // namespace kinday
