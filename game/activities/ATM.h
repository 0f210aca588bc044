// The cash machine's keypad screen: digits typed into the amount display, a clear key and the
// confirm key, which completes the level. The amount is shown, not checked or paid out.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace kinday {

class GameManager;
class Scanner;

class ATM : public kd::Component {
    KD_COMPONENT(ATM)
public:
    kd::Ref<kd::GameObject> Verification_Panel;  // not used by the operations
    kd::Ref<kd::InputField> TextBox;             // the amount display
    kd::Ref<Scanner> SC;                         // the scanner
    kd::Ref<GameManager> GM;                     // the level driver, found on start
    double AmountEntered = 0;                    // not used by the operations
    kd::Ref<kd::Text> objectionText;             // a warning line; the next key clears the entry first
    kd::Ref<kd::Button> EnterButton;             // the confirm key
    kd::Ref<kd::GameObject> ATM_Panel;           // the keypad screen

    static constexpr const char* kStartAmount = "100";
    // The display holds this many characters when the scene sets no limit of its own: the keypad
    // never grows the amount past the screen.
    static constexpr int kAmountLimit = 6;

    void Start() override;

    void ScannerOn();
    void ScannerOff();
    void InputText(int value);
    void ClearText();
    void Money_Widthdraw();
};

}  // namespace kinday
