// The cash machine's fingerprint scanner: a finger held on it for more than four seconds verifies
// the customer and opens the keypad. The press of the scanner control switches Scanning on (scene
// data); letting go goes through ATM.ScannerOff, which starts the count again.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"

namespace kinday {

class Scanner : public kd::Component {
    KD_COMPONENT(Scanner)
public:
    bool Scanning = false;                 // a finger is on the scanner
    float countDown = 0;                   // seconds it has been held
    kd::Ref<kd::Animator> AccessButton;    // the scanner button's, with its bool "verify"
    kd::Ref<kd::GameObject> ATM_Panel;     // the keypad screen shown after verification

    static constexpr float kHoldSeconds = 4.0f;  // held longer than this verifies

    void Start() override;
    void Update() override;
};

}  // namespace kinday
