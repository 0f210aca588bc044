/*
 * Pages and prompt parts appear through delayed calls, and the shown page's index ties them
 * together. Leaving a page hides it, changes the index and schedules the next page; the prompt
 * then builds itself as a chain in which each part schedules the following one. The delayed page
 * call reads the index only when it runs, so the index must be right by then. The names passed to
 * Invoke are those registered as Op at the end.
 */
#include "game/activities/PrepareTest.h"

#include "game/level/GameManager.h"

namespace kinday {

void PrepareTest::Start() {
    GM = TheOne<GameManager>();
    GM->SuccessFailCam->SetActive(true);
    GM->MainCamera->SetActive(false);
    // Counted from here, the page shows at 1 s, the prompt's text at 2 s, the arrow at 2.5 s and
    // the button at 3 s.
    Invoke("AskQuestion", kPageDelay);
    Invoke("TheText", kPromptDelay);
}

void PrepareTest::AskQuestion() { At(Question, QuestionNo, "PrepareTest.Question")->SetActive(true); }

void PrepareTest::TheText() {
    At(ClickToGo, 0, "PrepareTest.ClickToGo")->SetActive(true);
    Invoke("TheArrow", kPromptStep);
}

void PrepareTest::TheArrow() {
    At(ClickToGo, 1, "PrepareTest.ClickToGo")->SetActive(true);
    Invoke("TheButton", kPromptStep);
}

void PrepareTest::TheButton() { At(ClickToGo, 2, "PrepareTest.ClickToGo")->SetActive(true); }

void PrepareTest::HidePrompt() {
    for (int i = 0; i < 3; ++i) At(ClickToGo, i, "PrepareTest.ClickToGo")->SetActive(false);
}

void PrepareTest::NextQuestion() {
    // The last page has no page after it: it stays, and only its own buttons lead on.
    if (QuestionNo >= Pages() - 1) {
        HidePrompt();
        return;
    }
    // The old page is hidden before the index moves on, because the index is what finds it.
    At(Question, QuestionNo, "PrepareTest.Question")->SetActive(false);
    ++QuestionNo;
    Invoke("AskQuestion", kPageDelay);
    // The index is already the new page's here: with 3 pages, going from 0 to 1 schedules a
    // prompt, going from 1 to 2 does not.
    if (QuestionNo < Pages() - 1) Invoke("TheText", kPromptDelay);
    HidePrompt();
}

void PrepareTest::AllQuestionsAgain() {
    // This can be called from a later page, so the shown page is hidden before the index returns
    // to 0.
    At(Question, QuestionNo, "PrepareTest.Question")->SetActive(false);
    QuestionNo = 0;
    HidePrompt();
    At(Question, 0, "PrepareTest.Question")->SetActive(false);
    Invoke("AskQuestion", kPageDelay);
    Invoke("TheText", kPromptDelay);
}

void PrepareTest::ReadyForTest() {
    // Deactivating the own object does not end this call; the page is still hidden and the level
    // still completed.
    gameObject()->SetActive(false);
    At(Question, QuestionNo, "PrepareTest.Question")->SetActive(false);
    GM->LevelComplete();
}

KD_REGISTER(PrepareTest) {
    t.Field("Question", &PrepareTest::Question);
    t.Field("ClickToGo", &PrepareTest::ClickToGo);
    t.Field("QuestionNo", &PrepareTest::QuestionNo);
    t.Field("GM", &PrepareTest::GM);
    t.Op("AskQuestion", &PrepareTest::AskQuestion);
    t.Op("TheText", &PrepareTest::TheText);
    t.Op("TheArrow", &PrepareTest::TheArrow);
    t.Op("TheButton", &PrepareTest::TheButton);
    t.Op("NextQuestion", &PrepareTest::NextQuestion);
    t.Op("AllQuestionsAgain", &PrepareTest::AllQuestionsAgain);
    t.Op("ReadyForTest", &PrepareTest::ReadyForTest);
}

}  // namespace kinday
