/*
 * Walks through the hints in tt, with counter as the shared position. Aaa builds up the current
 * hint in timed steps and ends by showing OkButton; chaloOk clears that hint, advances counter and
 * starts Aaa again, until the last hint hands over to GM.
 */
#include "game/level/Tutorial.h"

#include "game/level/GameManager.h"
#include "game/level/ObjectLists.h"

namespace kinday {

void Tutorial::Start() {
    counter = 0;
    GM = TheOne<GameManager>();
    StartCoroutine(Aaa());
}

kd::Routine Tutorial::Aaa() {
    // This reference is held across the waits, so tt must not be resized while a hint builds up.
    Ttutorial& step = At(tt, counter, "Tutorial.tt");
    co_await kd::WaitForSeconds{kStepWait};
    step.Image->SetActive(true);
    co_await kd::WaitForSeconds{kStepWait};
    step.Arrow->SetActive(true);
    co_await kd::WaitForSeconds{kStepWait};
    step.Text->SetActive(true);
    // OK appears 3.5 seconds after the routine starts: three waits of 0.5, then this one of 2.
    co_await kd::WaitForSeconds{kOkWait};
    OkButton->SetActive(true);
}

void Tutorial::chaloOk() {
    if (ended_) return;
    // With three hints, counter 2 is the last. The size is cast to int before the subtraction, so
    // an empty list gives -1 rather than a huge unsigned number.
    if (counter >= static_cast<int>(tt.size()) - 1) {
        // The last hint stays up behind the instruction; its OK goes, so it cannot start the
        // instruction (and stop time) a second time.
        ended_ = true;
        OkButton->SetActive(false);
        GM->LevelInstructions();
        return;
    }
    Ttutorial& step = At(tt, counter, "Tutorial.tt");
    step.Image->SetActive(false);
    step.Arrow->SetActive(false);
    step.Text->SetActive(false);
    // Hidden before the next build-up, so OK cannot be pressed again until Aaa shows it.
    OkButton->SetActive(false);
    ++counter;
    StartCoroutine(Aaa());
}

// A friend of the class, so it can register the private counter.
struct TutorialRegistration {
    static void Fields(kd::TypeBuilder<Tutorial>& t) {
        t.Field("tt", &Tutorial::tt);
        t.Field("OkButton", &Tutorial::OkButton);
        t.Field("counter", &Tutorial::counter);
        t.Field("GM", &Tutorial::GM);
        t.Op("chaloOk", &Tutorial::chaloOk);
    }
};

KD_REGISTER_RECORD(Tutorial::Ttutorial, "Tutorial.Ttutorial") {
    t.Field("Image", &Tutorial::Ttutorial::Image);
    t.Field("Arrow", &Tutorial::Ttutorial::Arrow);
    t.Field("Text", &Tutorial::Ttutorial::Text);
}
KD_REGISTER(Tutorial) { TutorialRegistration::Fields(t); }

}  // namespace kinday
