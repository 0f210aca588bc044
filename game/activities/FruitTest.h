// A multiple-choice test of four sheets. Each answer button calls TestAnswers with whether it is
// right: a wrong one greys out the pressed button and the player tries another; a right one shows
// the praise for two seconds and brings the next sheet, and the fourth right answer wins the level.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "game/level/ObjectLists.h"

namespace kinday {

class GameManager;

class FruitTest : public kd::Component {
    KD_COMPONENT(FruitTest)
public:
    ObjectList TestNumber;       // each sheet's number heading
    ObjectList TestSheet;        // the sheets: a question with its answer buttons
    kd::Ref<kd::GameObject> Sheetobj;  // the background sheet
    kd::Ref<kd::Text> Right;     // the praise after a right answer
    kd::Ref<kd::Text> Wrong;     // the note after a wrong answer (shown by the scene, hidden here)
    int count = 0;               // the sheet shown now
    kd::Ref<GameManager> GM;     // found on start

    static constexpr int kLastSheet = 3;
    static constexpr float kPraiseTime = 2.0f;

    void Start() override;
    void TestAnswers(bool correct);
    void NextQuestion();
    void WrongAnswer();

private:
    void GreyPressedButton();
};

}  // namespace kinday
