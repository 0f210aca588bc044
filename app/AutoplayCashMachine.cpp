#include "app/AutoplayCashMachine.h"

#include <string>

#include "app/AutoplayGame.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiSystem.h"

namespace kd::autoplay {

namespace {

constexpr int64_t kPadFinger = 3;  // the finger on the pad; the hand's finger types
constexpr int64_t kKeyFinger = 4;

inline constexpr GameThing kPad{"Scanner", "AccessButton"};
inline constexpr GameThing kKeypad{"ATM", "ATM_Panel"};
inline constexpr GameThing kEnter{"ATM", "EnterButton"};
// The amount, as keys of the keypad: clear what the screen shows, then 2, 0, 0.
inline constexpr const char* kAmountKeys[] = {"Clear", "Key2", "Key0", "Key0"};

}  // namespace

CashMachineSkill::CashMachineSkill(Engine& engine, Trace trace)
    : engine_(engine), trace_(std::move(trace)), hand_(engine, kKeyFinger) {}

bool CashMachineSkill::Tick(double now) {
    hand_.Tick(now);
    if (Hold(now)) return true;
    GameObject* keypad = Find(engine_, kKeypad);
    if (!keypad || !keypad->activeInHierarchy()) return false;
    if (hand_.FingerDown()) return true;
    if (typed_ < std::size(kAmountKeys)) {
        GameObject* key = keypad->Find(kAmountKeys[typed_]);
        if (hand_.Press(key, now)) {
            if (trace_) trace_(std::string("typed ") + kAmountKeys[typed_] + " on the cash machine");
            ++typed_;
        }
        return true;
    }
    GameObject* enter = Find(engine_, kEnter);
    if (hand_.Press(enter, now) && trace_) trace_("pressed Enter on the cash machine");
    return true;
}

// The finger stays on the pad while the pad shows; it is lifted when the pad goes (the keypad
// replaced it) or after too long.
bool CashMachineSkill::Hold(double now) {
    GameObject* pad = Find(engine_, kPad);
    const bool showing = pad && pad->activeInHierarchy();
    if (holding_ && (!showing || now - heldSince_ > kMaxHoldSeconds)) {
        Lift();
        if (trace_) trace_("lifted the finger from the scanner after " + SecondsText(now - heldSince_));
        return showing;
    }
    if (holding_) return true;
    if (!showing || !hand_.CanPress(pad)) return false;
    UiSystem* ui = engine_.GetService<UiSystem>();
    std::string why;
    if (!ui->Pressable(pad, holdAt_, why)) return false;
    ui->PointerDown(kPadFinger, holdAt_);
    holding_ = true;
    heldSince_ = now;
    if (trace_) trace_("holding a finger on the scanner");
    return true;
}

void CashMachineSkill::Lift() {
    if (UiSystem* ui = engine_.GetService<UiSystem>()) ui->PointerUp(kPadFinger, holdAt_);
    holding_ = false;
}

}  // namespace kd::autoplay
