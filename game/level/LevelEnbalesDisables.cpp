/*
 * Prepares a zone as it starts: switches its objects, writes the first objective and copies its
 * talks over the dialogue box's records for the current level. The driver's Level picks those
 * records, so it must be set before the zone is activated, as the driver does. The box's own
 * TalkNumber and DialogNumber serve as copy cursors and return to 0, so the box is left at its
 * first line.
 */
#include "game/level/LevelEnbalesDisables.h"

#include "game/dialogue/ChatBox.h"
#include "game/level/GameManager.h"
#include "game/level/ClipState.h"

namespace kinday {

void LevelEnbalesDisables::Start() {
    chat = TheOne<ChatBox>();
    GM = TheOne<GameManager>();
    Enables();
    Disables();
    dialogueNum = 0;
    talkNum = 0;
    GM->InfoText->text = Initial_Info;

    // The copy fills the box's existing records for this level and never creates any: the box's
    // own lengths decide where its talks end, so the two tables are authored to the same shape.
    auto& level = At(chat->Lvl_Num, GM->Level, "ChatBox.Lvl_Num");
    for (auto& zoneTalk : talk) {
        auto& boxTalk = At(level.talk, chat->TalkNumber, "ChatBox.Lvl_Num[Level].talk");
        for (auto& line : zoneTalk.chatNum) {
            auto& target = At(boxTalk.chatNum, chat->DialogNumber, "ChatBox talk lines");
            // Assigns only the DialogueLine part, so anything else the box's record holds is kept.
            static_cast<DialogueLine&>(target) = line;
            ++chat->DialogNumber;
            ++dialogueNum;
        }
        dialogueNum = 0;
        chat->DialogNumber = 0;
        ++talkNum;
        ++chat->TalkNumber;
    }
    chat->DialogNumber = 0;
    chat->TalkNumber = 0;
}

void LevelEnbalesDisables::Enables() { ActivateAll(Level_Enables); }

void LevelEnbalesDisables::Disables() { DeactivateAll(Level_Disables); }

void LevelEnbalesDisables::PlayerAnimationAtInstructions(kd::Animator* playerAnim) {
    if (PlayerStartingAnimation.Empty()) return;
    PlayClipState(*kd::Ptr<kd::Animator>(playerAnim), PlayerStartingAnimation);
}

// The form offered to scene data, which passes an object: it finds the Animator there and goes on
// as the driver's call does.
void LevelEnbalesDisables::PlayOpeningPoseOn(kd::GameObject* player) {
    PlayerAnimationAtInstructions(kd::Ptr<kd::GameObject>(player)->GetComponent<kd::Animator>());
}

struct LevelEnbalesDisablesRegistration {
    static void Fields(kd::TypeBuilder<LevelEnbalesDisables>& t) {
        using L = LevelEnbalesDisables;
        t.Field("LevelPosition", &L::LevelPosition);
        t.Field("Level_Enables", &L::Level_Enables);
        t.Field("Level_Disables", &L::Level_Disables);
        t.Field("talk", &L::talk);
        t.Field("chat", &L::chat);
        t.Field("GM", &L::GM);
        t.Field("dialogueNum", &L::dialogueNum);
        t.Field("talkNum", &L::talkNum);
        t.Field("InstructionAtStart", &L::InstructionAtStart);
        t.Field("Initial_Info", &L::Initial_Info);
        t.Field("PlayerStartingAnimation", &L::PlayerStartingAnimation);
        t.Op("Enables", &L::Enables);
        t.Op("Disables", &L::Disables);
        // Scene data names the object that carries the state machine.
        t.Op("PlayerAnimationAtInstructions", &L::PlayOpeningPoseOn);
    }
};

// Dialogues adds no fields to DialogueLine, so the shared registration covers it.
KD_REGISTER_RECORD(LevelEnbalesDisables::LevelTalk::Dialogues, "LevelEnbalesDisables.LevelTalk.Dialogues") { RegisterLineFields(t); }
KD_REGISTER_RECORD(LevelEnbalesDisables::LevelTalk, "LevelEnbalesDisables.LevelTalk") {
    t.Field("chatNum", &LevelEnbalesDisables::LevelTalk::chatNum);
}
KD_REGISTER(LevelEnbalesDisables) { LevelEnbalesDisablesRegistration::Fields(t); }

}  // namespace kinday
