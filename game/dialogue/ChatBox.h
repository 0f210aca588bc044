// The dialogue box: plays the level's talks line by line from its own tables (filled by the level's
// zone when the level starts), with a portrait, a Next button and a close button. Sits on the level
// driver's object; the driver's Chatting enables it and shows the first line of the next talk.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/dialogue/DialogueLine.h"

namespace kinday {

class GameManager;

class ChatBox : public kd::Component {
    KD_COMPONENT(ChatBox)
public:
    // The box's tables, one per level index.
    struct LevelNumber {
        struct LevelTalk {
            struct Dialogues : DialogueLine {};
            std::vector<Dialogues> chatNum;  // the talk's lines in order; the last one closes it
        };
        std::vector<LevelTalk> talk;  // the level's talks, held in this order
    };

    kd::Ref<kd::GameObject> DialogBox;  // the panel; its Animator has the state "CloseDialogue"
    kd::Ref<kd::GameObject> NextBtn;    // the Next button, bound to LevelStatements
    kd::Ref<kd::GameObject> D_OffBtn;   // the close button, bound to BoxOff
    kd::Ref<kd::Text> Dialogtext;       // the line's text
    kd::Ref<kd::Image> DialogPhoto;     // the portrait
    kd::Ref<GameManager> GM;            // the level driver, found on start
    int TalkNumber = 0;                 // the current talk of the level; +1 each time a talk closes
    int DialogNumber = 0;               // the current line of that talk
    bool InCar = false;                 // the talk is held in the car: closing gives back the driving canvas
    bool levelUp = false;               // the last line shown allows the win: closing wins the level
    std::vector<LevelNumber> Lvl_Num;   // the dialogue tables, indexed by level
    bool WalkAfterChat = false;         // start the walkers in Models when the last line shows
    std::vector<kd::Ref<kd::GameObject>> Models;      // walkers; empty entries are skipped
    std::vector<kd::Ref<kd::GameObject>> L6Students;  // kept for the scene data; not used here
    int StudentNo = 0;                                // kept for the scene data; not used here

    static constexpr float kButtonDelay = 1.0f;  // seconds before Next or close appears
    static constexpr float kCloseTime = 2.5f;    // seconds the closing animation plays

    void Start() override;

    void LevelStatements();
    void WorkingDialogues();
    void DialoguesEnd();
    void BoxOff();

    kd::Routine NextBtnOn();
    kd::Routine EndBtnOn();
    kd::Routine CloseDialogue();

private:
    LevelNumber::LevelTalk& CurrentTalk();
    LevelNumber::LevelTalk::Dialogues& CurrentLine();
};

}  // namespace kinday
