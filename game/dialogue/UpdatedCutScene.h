// A camera flight that opens a level (or pauses it in the middle): the cutscene camera glides
// towards an end point, facing its subject, while a skip button is on screen; then the screen fades
// and the flight ends in one of three ways: it brings in the next cutscene of a chain, it starts the
// level (game camera back, instruction typed, player placed), or it only gives the game camera back.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "game/level/ObjectLists.h"

namespace kinday {

class GameManager;

class UpdatedCutScene : public kd::Component {
    KD_COMPONENT(UpdatedCutScene)
public:
    kd::Ref<GameManager> GM;                // found on start
    kd::Ref<kd::GameObject> Camera;         // the cutscene camera that flies
    kd::Ref<kd::GameObject> InitialPoint;   // where the flight starts, as authored (the scene places the camera there)
    kd::Ref<kd::GameObject> FinalPoint;     // the point the camera glides towards
    kd::Ref<kd::GameObject> CameraLookAt;   // optional: the subject the camera keeps facing
    float SceneTime = 0;                    // seconds: the glide's time constant and most of its length
    float fadeTime = 0;                     // seconds of flight after SceneTime before the ending
    bool MergeScene = false;                // end by activating MergedScene, the next cutscene of a chain
    kd::Ref<kd::GameObject> MergedScene;
    bool StartSceneInstruction = false;     // end by starting the level
    bool MiddleScene = false;               // end by giving the game camera back only
    bool CarCam = false;                    // the game camera to come back is the driving camera
    bool PersonCam = false;                 // ... the walking camera
    ObjectList EnableSt;                    // activated when the flight starts
    ObjectList DisableSt;                   // deactivated when the flight starts
    ObjectList EnableEnd;                   // activated when the flight ends
    ObjectList DisableEnd;                  // deactivated when the flight ends

    static constexpr float kFadeHold = 1.0f;  // from the fade's start to the switch, while the screen is dark

    void Start() override;
    void Update() override;

    void EnableStart();
    void DisableStart();
    void EnableLast();
    void DisableLast();
    void SkipAllScenes();

    kd::Routine SceneEndFade();
    kd::Routine AllSkip();

private:
    friend struct UpdatedCutSceneRegistration;
    // The endings after the fade. A cutscene with both camera flags brings both cameras back but
    // types the instruction once.
    void EndAsLevelStart();
    void EndAsMiddleScene();
    // The cutscene whose ending a skip runs: this one, or the last of the chain it would bring in.
    const UpdatedCutScene& ChainEnd() const;

    kd::Ref<kd::Button> skip;   // the driver's skip button
    bool SKIP = false;          // the player has skipped
    kd::RoutineId flight_ = 0;  // SceneEndFade, stopped by a skip so the flight cannot end a second time
};

}  // namespace kinday
