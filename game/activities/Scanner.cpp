#include "game/activities/Scanner.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace kinday {

void Scanner::Start() { countDown = 0; }

void Scanner::Update() {
    // Checked before this frame's time is added: the switch comes on the first frame after the
    // held time passed four seconds.
    if (countDown > kHoldSeconds) {
        gameObject()->SetActive(false);
        ATM_Panel->SetActive(true);
    }
    if (Scanning) countDown += kd::Time::deltaTime();
}

KD_REGISTER(Scanner) {
    t.Field("Scanning", &Scanner::Scanning);
    t.Field("countDown", &Scanner::countDown);
    t.Field("AccessButton", &Scanner::AccessButton);
    t.Field("ATM_Panel", &Scanner::ATM_Panel);
}

}  // namespace kinday
