// The eye-blink scene: two screen-covering eyelid images close, a short statement shows on the dark
// screen, and the eyelids open again; then the scene switches its own object off. The level driver's
// EyeBlinkCutScene switches it on with the statement and how long it stays.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace kinday {

class GameManager;

class EyeCutScene : public kd::Component {
    KD_COMPONENT(EyeCutScene)
public:
    kd::Ref<GameManager> GM;                  // scene data; nothing here reads it
    std::vector<kd::Ref<kd::Image>> Fill_Images;  // the two eyelids; fill 0 open, 1 closed
    kd::Ref<kd::Text> SceneText;              // the statement shown while the eyes are closed
    float TextTime = 0;                       // seconds the statement stays; set by the driver
    std::string Statement;                    // set by the driver

    static constexpr float kLidSpeed = 0.6f;  // fill per second: the eyes close (and open) in about 1.7 s
    static constexpr float kDarkSeconds = 1.0f;

    void Start() override;
    // Every switch-on prepares a whole blink again, so a second blink in one level replays it.
    void OnEnable() override;
    void Update() override;

    kd::Routine EyeBlinkText();

private:
    friend struct EyeCutSceneRegistration;
    void Prepare();
    void SetLids(float fill);

    std::string textShow;  // kept for the scene data
    bool fillUp = false;   // closing
    bool FillDown = false; // opening
};

}  // namespace kinday
