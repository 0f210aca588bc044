/*
 * Runs a level's conversations one line per call. LevelStatements shows the line picked by the
 * level, TalkNumber and DialogNumber, then hands over to WorkingDialogues, or to DialoguesEnd on
 * the last line; each hides both buttons and a coroutine brings the right one back after a pause.
 * BoxOff ends the talk and moves the counters to the next, while CloseDialogue waits, hides the
 * box, gives back the controls and disables the component. Start must have found GM first.
 */
#include "game/dialogue/ChatBox.h"

#include <filesystem>

#include "engine/anim/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/characters/NavMeshTest.h"
#include "game/level/GameManager.h"
#include "game/level/ObjectLists.h"
#include "game/level/ClipState.h"
#include "game/player/CameraMoveLeft.h"
#include "game/player/CameraMoveRight.h"

namespace kinday {

// Both counters are registered fields, but they are reset here, so a conversation begins at the
// first talk whatever they held.
void ChatBox::Start() {
    TalkNumber = 0;
    DialogNumber = 0;
    GM = TheOne<GameManager>();
}

ChatBox::LevelNumber::LevelTalk& ChatBox::CurrentTalk() {
    return At(At(Lvl_Num, GM->Level, "ChatBox.Lvl_Num").talk, TalkNumber, "ChatBox.Lvl_Num[Level].talk");
}

ChatBox::LevelNumber::LevelTalk::Dialogues& ChatBox::CurrentLine() {
    return At(CurrentTalk().chatNum, DialogNumber, "ChatBox talk lines");
}

namespace {

// The player's portrait in the outfit he wears. The rig's chest carries the outfit texture
// ("textures/outfits/son_school.png"); when the line shows the player's own portrait ("son.png"), the
// one in that outfit ("sprites/portraits/son_school.png") is shown where it was made.
kd::Asset<kd::Sprite> DressedPortrait(const kd::GameObject* player, const kd::Asset<kd::Sprite>& portrait) {
    const kd::GameObject* chest = player ? player->Find("Torso/Chest") : nullptr;
    const kd::MeshRenderer* dressed = chest ? chest->GetComponent<kd::MeshRenderer>().Get() : nullptr;
    if (!dressed || dressed->material.mainTexture.Empty() || portrait.Empty()) return portrait;
    const std::string outfit = std::filesystem::path(dressed->material.mainTexture.path).stem().string();
    // The underscore makes the whole portrait name match: outfit "son_school" begins with "son_"
    // and passes, while a "mom" portrait needs "mom_" and is returned unchanged.
    if (outfit.rfind(std::filesystem::path(portrait.path).stem().string() + "_", 0) != 0) return portrait;
    const std::string path = "sprites/portraits/" + outfit + ".png";
    if (!std::filesystem::exists(std::filesystem::path(kd::Engine::Current().scenes().ContentRoot()) / path)) return portrait;
    return {path};
}

}  // namespace

void ChatBox::LevelStatements() {
    auto& line = CurrentLine();
    // Player may be empty on a line without Me: it is not dereferenced here, and DressedPortrait
    // then returns the portrait as given.
    if (line.Me) PlayClipState(*line.Player->GetComponent<kd::Animator>(), line.PlayerAnim);
    if (line.Other) PlayClipState(*line.OtherPerson->GetComponent<kd::Animator>(), line.OppAnim);
    const int lines = static_cast<int>(CurrentTalk().chatNum.size());
    Dialogtext->text = line.chat;
    DialogPhoto->sprite = DressedPortrait(line.Player.Get(), line.img);
    // With three lines, numbers 0 and 1 go to WorkingDialogues and 2 goes to DialoguesEnd.
    if (DialogNumber < lines - 1) WorkingDialogues();
    else DialoguesEnd();
}

void ChatBox::WorkingDialogues() {
    GM->CharacterControlsOff();
    GM->GuiOff();
    DialogBox->SetActive(true);
    NextBtn->SetActive(false);
    D_OffBtn->SetActive(false);
    StartCoroutine(NextBtnOn());
    // Advanced only after the current line is on screen, so the next LevelStatements call shows
    // the following one.
    ++DialogNumber;
}

void ChatBox::DialoguesEnd() {
    if (WalkAfterChat) {
        for (const auto& model : Models) {
            if (!model) continue;
            model->GetComponent<kd::NavMeshAgent>()->SetEnabled(true);
            model->GetComponent<NavMeshTest>()->SetEnabled(true);
        }
        // Cleared so that the models are set walking once, not at the end of every later talk.
        WalkAfterChat = false;
    }
    DialogBox->SetActive(true);
    NextBtn->SetActive(false);
    D_OffBtn->SetActive(false);
    StartCoroutine(EndBtnOn());
    // DialogNumber was not advanced for the last line, so this still reads the line on screen. The
    // win is only noted here; CloseDialogue acts on it.
    if (CurrentLine().AllowWin) levelUp = true;
}

kd::Routine ChatBox::NextBtnOn() {
    co_await kd::WaitForSeconds{kButtonDelay};
    NextBtn->SetActive(true);
    D_OffBtn->SetActive(false);
}

kd::Routine ChatBox::EndBtnOn() {
    co_await kd::WaitForSeconds{kButtonDelay};
    NextBtn->SetActive(false);
    D_OffBtn->SetActive(true);
}

// Ends the dialogue camera's arc if it belongs to this conversation. A camera without the arc
// components has no arc to end.
static void EndChatCamera(kd::GameObject& camera) {
    for (CameraArc* arc : {static_cast<CameraArc*>(camera.GetComponent<CameraMoveRight>().Get()),
                           static_cast<CameraArc*>(camera.GetComponent<CameraMoveLeft>().Get())}) {
        if (arc && arc->chat) {
            arc->FunStopChat();
            return;
        }
    }
}

void ChatBox::BoxOff() {
    D_OffBtn->SetActive(false);
    StartCoroutine(CloseDialogue());
    DialogBox->GetComponent<kd::Animator>()->Play("CloseDialogue");
    EndChatCamera(*GM->MainCamera);
    // Must come before the counters change, or CurrentLine would look up a line of the next talk.
    if (auto& checkpoint = CurrentLine().AfterTalkCheckPoint) checkpoint->SetActive(true);
    ++TalkNumber;
    DialogNumber = 0;
}

kd::Routine ChatBox::CloseDialogue() {
    // The box stays active for this long so that the closing animation started in BoxOff can be
    // seen.
    co_await kd::WaitForSeconds{kCloseTime};
    DialogBox->SetActive(false);
    if (InCar) {
        // Holds for one conversation: the next one ends with the walking controls unless InCar is
        // set again.
        InCar = false;
        GM->CharacterControlsOff();
        GM->VehicleCanvas->SetEnabled(true);
    } else {
        GM->GuiOn();
        GM->CharacterControls();
    }
    // Comes after the controls were given back, because a completed level has to switch them and
    // the GUI off again.
    if (levelUp) {
        GM->LevelComplete();
        GM->CharacterControlsOff();
        GM->GuiOff();
    }
    SetEnabled(false);
}

// The nested records are registered one by one, from a single line out to the talk and then the
// level.
KD_REGISTER_RECORD(ChatBox::LevelNumber::LevelTalk::Dialogues, "ChatBox.LevelNumber.LevelTalk.Dialogues") { RegisterLineFields(t); }
KD_REGISTER_RECORD(ChatBox::LevelNumber::LevelTalk, "ChatBox.LevelNumber.LevelTalk") {
    t.Field("chatNum", &ChatBox::LevelNumber::LevelTalk::chatNum);
}
KD_REGISTER_RECORD(ChatBox::LevelNumber, "ChatBox.LevelNumber") { t.Field("talk", &ChatBox::LevelNumber::talk); }

KD_REGISTER(ChatBox) {
    t.Field("DialogBox", &ChatBox::DialogBox);
    t.Field("NextBtn", &ChatBox::NextBtn);
    t.Field("D_OffBtn", &ChatBox::D_OffBtn);
    t.Field("Dialogtext", &ChatBox::Dialogtext);
    t.Field("DialogPhoto", &ChatBox::DialogPhoto);
    t.Field("GM", &ChatBox::GM);
    t.Field("TalkNumber", &ChatBox::TalkNumber);
    t.Field("DialogNumber", &ChatBox::DialogNumber);
    t.Field("InCar", &ChatBox::InCar);
    t.Field("levelUp", &ChatBox::levelUp);
    t.Field("Lvl_Num", &ChatBox::Lvl_Num);
    t.Field("WalkAfterChat", &ChatBox::WalkAfterChat);
    t.Field("Models", &ChatBox::Models);
    t.Field("L6Students", &ChatBox::L6Students);
    t.Field("StudentNo", &ChatBox::StudentNo);
    t.Op("LevelStatements", &ChatBox::LevelStatements);
    t.Op("WorkingDialogues", &ChatBox::WorkingDialogues);
    t.Op("DialoguesEnd", &ChatBox::DialoguesEnd);
    t.Op("BoxOff", &ChatBox::BoxOff);
}

}  // namespace kinday
