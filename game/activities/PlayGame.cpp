/*
 * Two flags, set and cleared by the trigger callbacks, are combined once per update to show or
 * hide the kick controls. While both are set, the update also rewrites the instruction line from
 * the ball's count. The player's stay switches the view as well: it turns the main camera and the
 * minimap off and shows the first child of the current level's zone.
 */
#include "game/activities/PlayGame.h"

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "game/activities/FootBall.h"
#include "game/level/GameManager.h"

namespace kinday {

void PlayGame::Start() {
    playerIn = false;
    ballIn = false;
    GM = TheOne<GameManager>();
}

const char* PlayGame::PassLine(int goalsLeft) {
    // Counts 0, 3 and 5 name the daughter and the rest the son, so 5, 4, 3, 2, 1, 0 gives
    // daughter, son, daughter, son, son, daughter.
    const bool daughter = goalsLeft == 0 || goalsLeft == 3 || goalsLeft == 5;
    return daughter ? "Pass the Ball to Your Daughter" : "Pass the Ball to Your Son";
}

void PlayGame::OnTriggerStay(kd::Collider* other) {
    kd::GameObject& staying = *other->gameObject();
    if (staying.CompareTag("FootBall")) ballIn = true;
    if (staying.CompareTag("Player")) {
        playerIn = true;
        GM->MainCamera->SetActive(false);
        // The kick spot has no use for the minimap; the rest of the play overlay, the pause button
        // with it, stays, so the game can be paused at the spot.
        GM->Map->SetBool("On", false);
        kd::GameObject& zone = *At(GM->LevelZones, GM->Level, "GameManager.LevelZones");
        kd::GameObject* view = zone.Child(0);
        // A zone without children stops here with its own name in the fault, before the null child
        // is used.
        if (!view) throw kd::AuthoringFault{"zone " + zone.name + " has no first child to show at the kick spot"};
        view->SetActive(true);
    }
}

void PlayGame::OnTriggerExit(kd::Collider* other) {
    if (other->gameObject()->CompareTag("FootBall")) ballIn = false;
    if (other->gameObject()->CompareTag("Player")) playerIn = false;
}

void PlayGame::Update() {
    if (!(ballIn && playerIn)) {
        // The controls are hidden again as soon as either one leaves; the line keeps its last
        // text.
        Controls->SetActive(false);
        return;
    }
    Controls->SetActive(true);
    ft->Ins->text = PassLine(ft->count);
}

struct PlayGameRegistration {
    static void Fields(kd::TypeBuilder<PlayGame>& t) {
        t.Field("Controls", &PlayGame::Controls);
        t.Field("GM", &PlayGame::GM);
        t.Field("ft", &PlayGame::ft);
        t.Field("playerIn", &PlayGame::playerIn);
        t.Field("ballIn", &PlayGame::ballIn);
    }
};

KD_REGISTER(PlayGame) { PlayGameRegistration::Fields(t); }

}  // namespace kinday
