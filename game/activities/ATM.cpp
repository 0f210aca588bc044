/*
 * Runs the keypad screen of a cash machine. The scanner hands over to the panel, keys append
 * digits to one text display, and confirming hides this object and completes the level without
 * reading the amount. The confirm button follows the entry: a key enables it, clearing disables
 * it.
 */
#include "game/activities/ATM.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/activities/Scanner.h"
#include "game/level/GameManager.h"
#include "game/level/ClipState.h"

namespace kinday {

void ATM::Start() {
    GM = TheOne<GameManager>();
    // The limit must be in place before the first SetText, or the starting amount would be written
    // without it. A positive limit from the scene is kept.
    if (TextBox->characterLimit <= 0) TextBox->characterLimit = kAmountLimit;
    TextBox->SetText(TextBox->text + kStartAmount);  // cut to the display's limit
}

void ATM::ScannerOn() {
    SC->gameObject()->SetActive(false);
    ATM_Panel->SetActive(true);
}

void ATM::ScannerOff() {
    SC->Scanning = false;
    SC->countDown = 0;
    SC->AccessButton->SetBool("verify", false);
}

void ATM::InputText(int value) {
    // Clearing also disables the confirm button, so this has to run before the button is enabled.
    // With the warning showing over "100", key 5 leaves "5"; without it, "1005".
    if (objectionText->gameObject()->activeSelf()) ClearText();
    EnterButton->interactable = true;
    TextBox->SetText(TextBox->text + std::to_string(value));  // cut to the display's limit
}

void ATM::ClearText() {
    TextBox->SetText("");
    objectionText->gameObject()->SetActive(false);
    EnterButton->interactable = false;
}

void ATM::Money_Widthdraw() {
    gameObject()->SetActive(false);
    GM->LevelComplete();
}

KD_REGISTER(ATM) {
    t.Field("Verification_Panel", &ATM::Verification_Panel);
    t.Field("TextBox", &ATM::TextBox);
    t.Field("SC", &ATM::SC);
    t.Field("GM", &ATM::GM);
    t.Field("objectionText", &ATM::objectionText);
    t.Field("EnterButton", &ATM::EnterButton);
    t.Field("ATM_Panel", &ATM::ATM_Panel);
    t.Op("ScannerOn", &ATM::ScannerOn);
    t.Op("ScannerOff", &ATM::ScannerOff);
    t.Op("InputText", &ATM::InputText);
    t.Op("ClearText", &ATM::ClearText);
    t.Op("Money_Widthdraw", &ATM::Money_Widthdraw);
}

}  // namespace kinday
