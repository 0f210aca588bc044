/*
 * Steps through the test sheets, with count as the shared index into both TestNumber and
 * TestSheet. A right answer hides the current pair and schedules NextQuestion, which shows the
 * next pair or completes the level. A wrong answer leaves count alone and only disables the button
 * that gave it.
 */
#include "game/activities/FruitTest.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiSystem.h"
#include "game/level/GameManager.h"

namespace kinday {

void FruitTest::Start() {
    GM = TheOne<GameManager>();
    // Start does not reset count, so a scene may begin further on: with count at 2, two right
    // answers finish the test.
    At(TestNumber, count, "FruitTest.TestNumber")->SetActive(true);
    At(TestSheet, count, "FruitTest.TestSheet")->SetActive(true);
    Sheetobj->SetActive(true);
}

void FruitTest::TestAnswers(bool correct) {
    if (!correct) {
        GreyPressedButton();
        return;
    }
    // Hidden before the praise, not after it, so the sheet's buttons cannot be pressed during the
    // wait and schedule NextQuestion twice.
    At(TestNumber, count, "FruitTest.TestNumber")->SetActive(false);
    At(TestSheet, count, "FruitTest.TestSheet")->SetActive(false);
    Right->gameObject()->SetActive(true);
    Invoke("NextQuestion", kPraiseTime);
}

// The button whose press is being answered; when the call did not come from a press, the
// selected element, if it is a button.
void FruitTest::GreyPressedButton() {
    kd::Button* pressed = nullptr;
    if (const kd::Component* sender = kd::CurrentSender()) pressed = sender->gameObject()->GetComponent<kd::Button>().Get();
    if (!pressed) {
        kd::UiSystem* ui = kd::UiSystem::Get();
        // Also tried when there was a sender but it carries no button.
        if (kd::GameObject* selected = ui ? ui->currentSelected() : nullptr) pressed = selected->GetComponent<kd::Button>().Get();
    }
    if (!pressed) {
        kd::Log::Get().Once(kd::LogLevel::Warning, "FruitTest.TestAnswers " + gameObject()->Path(),
                            Describe() + ": a wrong answer came from no button; nothing to grey");
        return;
    }
    // Nothing in this class makes the button usable again.
    pressed->interactable = false;
}

void FruitTest::NextQuestion() {
    // Sheets 0, 1 and 2 lead to the next one; on sheet 3 the level completes and count stays put.
    if (count >= kLastSheet) {
        GM->LevelComplete();
    } else {
        ++count;
        At(TestNumber, count, "FruitTest.TestNumber")->SetActive(true);
        At(TestSheet, count, "FruitTest.TestSheet")->SetActive(true);
    }
    Right->gameObject()->SetActive(false);
}

void FruitTest::WrongAnswer() { Wrong->gameObject()->SetActive(false); }

KD_REGISTER(FruitTest) {
    t.Field("TestNumber", &FruitTest::TestNumber);
    t.Field("TestSheet", &FruitTest::TestSheet);
    t.Field("Sheetobj", &FruitTest::Sheetobj);
    t.Field("Right", &FruitTest::Right);
    t.Field("Wrong", &FruitTest::Wrong);
    t.Field("count", &FruitTest::count);
    t.Field("GM", &FruitTest::GM);
    t.Op("TestAnswers", &FruitTest::TestAnswers);
    t.Op("NextQuestion", &FruitTest::NextQuestion);
    t.Op("WrongAnswer", &FruitTest::WrongAnswer);
}

}  // namespace kinday
