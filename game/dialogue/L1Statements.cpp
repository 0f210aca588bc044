#include "game/dialogue/L1Statements.h"

#include "game/level/GameManager.h"
#include "game/level/ObjectLists.h"
#include "game/player/PlayerControl.h"

namespace kinday {

void L1Statements::Start() {
    GM = TheOne<GameManager>();
    TalkNumber = 1;
    DialogNumber = 0;
}

void L1Statements::LevelStatements() {
    if (GM->Level == kBusLevel && TalkNumber == 1) ShowLine(L11_Talk1);
    if (GM->Level == kFriendLevel && TalkNumber == 1) ShowLine(L15_Talk1);
}

void L1Statements::ShowLine(const std::vector<Talk>& talk) {
    const int lines = static_cast<int>(talk.size());
    if (DialogNumber < 0 || DialogNumber >= lines) return;
    const Talk& line = talk[static_cast<size_t>(DialogNumber)];
    Dialogtext->text = line.Dialogue;
    DialogPhoto->sprite = line.photo;
    if (DialogNumber < lines - 1) WorkingDialogues();
    else DialoguesEnd();
}

void L1Statements::WorkingDialogues() {
    GM->GuiOff();
    PlayerControl::stopControls = true;
    HoldTheCar();
    DialogBox->SetActive(true);
    NextBtn->SetActive(true);
    D_OffBtn->SetActive(false);
    ++DialogNumber;
}

void L1Statements::DialoguesEnd() {
    GM->GuiOff();
    // A one-line talk opens here directly: the walking input stands still for it too.
    PlayerControl::stopControls = true;
    HoldTheCar();
    DialogBox->SetActive(true);
    NextBtn->SetActive(false);
    D_OffBtn->SetActive(true);
    ++TalkNumber;
    DialogNumber = 0;
}

void L1Statements::HoldTheCar() {
    // A talk in the car puts the driving controls away while it is open, so the box is readable and
    // nobody drives off mid-sentence; closing it gives them back.
    if (InCar) GM->VehicleCanvas->SetEnabled(false);
}

void L1Statements::BoxOff() {
    GM->GuiOn();
    DialogBox->SetActive(false);
    PlayerControl::stopControls = false;
    if (AllowWin) {
        // The win takes the screen: neither the walking stick nor the driving canvas come back over
        // the success panel.
        GM->CharacterControls();
        GM->LevelComplete();
        InCar = false;
        return;
    }
    if (InCar) {
        // Held in the car: the driving controls come back, not the walking stick.
        GM->VehicleCanvas->SetEnabled(true);
        InCar = false;
        return;
    }
    GM->CharacterControls();
}

KD_REGISTER_RECORD(L1Statements::Talk, "L1Statements.Talk") {
    t.Field("photo", &L1Statements::Talk::photo);
    t.Field("Dialogue", &L1Statements::Talk::Dialogue);
}

KD_REGISTER(L1Statements) {
    t.Field("DialogBox", &L1Statements::DialogBox);
    t.Field("NextBtn", &L1Statements::NextBtn);
    t.Field("D_OffBtn", &L1Statements::D_OffBtn);
    t.Field("Dialogtext", &L1Statements::Dialogtext);
    t.Field("DialogPhoto", &L1Statements::DialogPhoto);
    t.Field("GM", &L1Statements::GM);
    t.Field("TalkNumber", &L1Statements::TalkNumber);
    t.Field("DialogNumber", &L1Statements::DialogNumber);
    t.Field("AllowWin", &L1Statements::AllowWin);
    t.Field("InCar", &L1Statements::InCar);
    t.Field("pic", &L1Statements::pic);
    t.Field("L11_Talk1", &L1Statements::L11_Talk1);
    t.Field("L15_Talk1", &L1Statements::L15_Talk1);
    t.Op("LevelStatements", &L1Statements::LevelStatements);
    t.Op("WorkingDialogues", &L1Statements::WorkingDialogues);
    t.Op("DialoguesEnd", &L1Statements::DialoguesEnd);
    t.Op("BoxOff", &L1Statements::BoxOff);
}

}  // namespace kinday
