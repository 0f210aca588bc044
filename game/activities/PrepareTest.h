// The pages of a lesson on the projector, one after another; each but the last builds up a prompt
// to go on (its text, an arrow, the button). The last page offers the pages again or the test,
// which wins the level. The pages are read over the success camera's slow turn.
#pragma once

#include "engine/core/Component.h"
#include "game/level/ObjectLists.h"

namespace kinday {

class GameManager;

class PrepareTest : public kd::Component {
    KD_COMPONENT(PrepareTest)
public:
    ObjectList Question;       // the pages, in order
    ObjectList ClickToGo;      // the prompt to go on: 0 its text, 1 an arrow, 2 the button
    int QuestionNo = 0;        // the page shown now
    kd::Ref<GameManager> GM;   // found on start

    static constexpr float kPageDelay = 1.0f;    // from leaving a page to the next one
    static constexpr float kPromptDelay = 2.0f;  // from leaving a page to the next prompt's text
    static constexpr float kPromptStep = 0.5f;   // text, then arrow, then button

    void Start() override;

    void AskQuestion();
    void TheText();
    void TheArrow();
    void TheButton();
    void NextQuestion();
    void AllQuestionsAgain();
    void ReadyForTest();

private:
    void HidePrompt();
    int Pages() const { return static_cast<int>(Question.size()); }
};

}  // namespace kinday
