// The statements box of the two school-run levels that meet a friend on the way: one talk, opened
// by the pick-up point, shown line by line with its buttons at once and no animations. While it is
// open the player's walking input stands still.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace kinday {

class GameManager;

class L1Statements : public kd::Component {
    KD_COMPONENT(L1Statements)
public:
    // One line of a talk.
    struct Talk {
        kd::Asset<kd::Sprite> photo;  // the speaker's portrait
        std::string Dialogue;         // the line
    };

    kd::Ref<kd::GameObject> DialogBox;  // the statements panel
    kd::Ref<kd::GameObject> NextBtn;    // Next; bound to LevelStatements
    kd::Ref<kd::GameObject> D_OffBtn;   // close; bound to BoxOff
    kd::Ref<kd::Text> Dialogtext;       // the line's text
    kd::Ref<kd::Image> DialogPhoto;     // the portrait
    kd::Ref<GameManager> GM;            // the level driver, found on start
    int TalkNumber = 1;                 // the talk shows only while this is 1; +1 once its last line showed
    int DialogNumber = 0;               // the current line
    bool AllowWin = false;              // closing the box wins the level
    bool InCar = false;                 // held in the car: closing gives back the driving canvas
    kd::Asset<kd::Sprite> pic;          // kept for the scene data
    std::vector<Talk> L11_Talk1;        // the talk of the school-bus level
    std::vector<Talk> L15_Talk1;        // the talk of the friend-on-the-way level

    static constexpr int kBusLevel = 10;
    static constexpr int kFriendLevel = 14;

    void Start() override;
    void LevelStatements();
    void WorkingDialogues();
    void DialoguesEnd();
    void BoxOff();

private:
    void ShowLine(const std::vector<Talk>& talk);
    void HoldTheCar();
};

}  // namespace kinday
