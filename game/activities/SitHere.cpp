/*
 * A matching entry stores the sitter and starts a coroutine that seats it in timed steps. The
 * player loses mover and controls at once, on entry; another character keeps its agent and walker
 * until the coroutine switches them off. Both then take the seat's position and rotation, the
 * lists switch, and the seated state plays. The player's seat finally destroys itself.
 */
#include "game/activities/SitHere.h"

#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "game/activities/ChairBack.h"
#include "game/characters/NavMeshTest.h"
#include "game/level/Checkpoint.h"
#include "game/level/GameManager.h"
#include "game/level/ClipState.h"
#include "game/player/PlayerMove.h"

namespace kinday {

void SitHere::Start() {
    GM = TheOne<GameManager>();
    ShowHint(*GM, Info);
}

void SitHere::OnTriggerEnter(kd::Collider* other) {
    kd::GameObject* sitter = other->gameObject();
    // The match is by object name alone, so the name in the scene must equal SitterName exactly.
    if (sitter->name != SitterName) return;
    sitter->GetComponent<kd::Animator>()->SetBool("walk", false);
    if (PlayerSit) {
        Player = sitter;
        GM->Player->GetComponent<PlayerMove>()->SetEnabled(false);
        GM->CharacterControlsOff();
    }
    temp = sitter;
    StartCoroutine(SitNow());
}

kd::Routine SitHere::SitNow() {
    co_await kd::WaitForSeconds{kSettleTime};
    // Without a chair the slide and its wait are skipped: the player is placed 0.5 s after entry
    // instead of 1.5 s, another character 1.5 s instead of 2.5 s.
    if (Chair) {
        Chair->GetComponent<ChairBack>()->SetEnabled(true);
        co_await kd::WaitForSeconds{kChairTime};
    }
    if (!PlayerSit) {
        // Navigation has to be off before the sitter is placed, or it could move the character
        // away from the seat.
        temp->GetComponent<kd::NavMeshAgent>()->SetEnabled(false);
        temp->GetComponent<NavMeshTest>()->SetEnabled(false);
        co_await kd::WaitForSeconds{kStopTime};
    }
    kd::GameObject& sitter = PlayerSit ? *Player : *temp;
    sitter.SetPosition(SittingPosition->Position());
    sitter.SetRotation(SittingPosition->Rotation());
    ApplyLists(Enables, Disables);
    co_await kd::WaitForSeconds{kPoseTime};
    PlayClipState(*temp->GetComponent<kd::Animator>(), anim);
    if (levelFinish && !finished_) {
        // Set before the call, so a later seating of the same character does not complete the
        // level again.
        finished_ = true;
        GM->LevelComplete();
    }
    // This stays last because the coroutine still uses the object's own fields up to here.
    if (PlayerSit) kd::Destroy(gameObject());
}

struct SitHereRegistration {
    static void Fields(kd::TypeBuilder<SitHere>& t) {
        using S = SitHere;
        t.Field("Info", &S::Info);
        t.Field("anim", &S::anim);
        t.Field("temp", &S::temp);
        t.Field("SitterName", &S::SitterName);
        t.Field("Player", &S::Player);
        t.Field("PlayerSit", &S::PlayerSit);
        t.Field("SittingPosition", &S::SittingPosition);
        t.Field("GM", &S::GM);
        t.Field("levelFinish", &S::levelFinish);
        t.Field("Enables", &S::Enables);
        t.Field("Disables", &S::Disables);
        t.Field("Chair", &S::Chair);
    }
};

KD_REGISTER(SitHere) { SitHereRegistration::Fields(t); }

}  // namespace kinday
