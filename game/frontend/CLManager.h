// The level-selection screen: a grid of level buttons (completed, current, locked), scrolled to the
// player's progress; a choice of an open level goes to the loading scene. A level i is open when
// i <= "SavedLevel". Back (the button, or the back key once per press) returns to the menu, or first
// closes the reset confirmation; reset wipes the progress only after that confirmation.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Scrollbar.h"

namespace kinday {

class CLManager : public kd::Component {
    KD_COMPONENT(CLManager)
public:
    int levelID = 0;                           // "SavedLevel" as read on start
    std::string levelKey = "Level";            // where the chosen level is stored
    std::vector<kd::Asset<kd::Sprite>> levelIcons;  // icon of each level, by index
    kd::Asset<kd::Sprite> Lock;                // icon of a locked level
    kd::Ref<kd::GameObject> levelCanvas;       // child i is level i's button (image and animation)
    kd::Ref<kd::Scrollbar> bar;
    kd::Ref<kd::GameObject> resetPanel;        // asks before reset wipes all progress; inactive until asked
    kd::Asset<kd::AudioClip> clicksound;
    std::vector<float> val;                    // not used by the operations

    static constexpr float kLevelScale = 30.0f;  // the scroll scale assumes thirty levels
    static constexpr int kUnlockFrom = 9;
    static constexpr float kClickVolume = 0.8f;

    void Start() override;
    void Update() override;
    void LevelSelect(int selectedLevel);
    void ButtonClick();
    void Back();
    void ShowReset();
    void NoReset();
    void reset();
};

}  // namespace kinday
