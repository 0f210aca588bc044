// The bot at the cash machine: it holds a finger on the fingerprint pad until the keypad shows
// (the pad's own screen goes away), then types the amount and presses Enter, all through the
// event system. What it knows by name is in the table at the top of the source.
#pragma once

#include "app/Autoplay.h"

namespace kd::autoplay {

class CashMachineSkill {
public:
    static constexpr float kMaxHoldSeconds = 8;  // a pad that has not let the bot in by then: lift and try again

    CashMachineSkill(Engine& engine, Trace trace);
    // True while the machine's screens are up (the bot stands still and works them).
    bool Tick(double now);

private:
    bool Hold(double now);
    void Lift();

    Engine& engine_;
    Trace trace_;
    Hand hand_;
    bool holding_ = false;
    double heldSince_ = 0;
    Vec2 holdAt_;
    size_t typed_ = 0;  // keys of the amount pressed so far
};

}  // namespace kd::autoplay
