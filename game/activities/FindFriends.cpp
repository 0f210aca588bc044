#include "game/activities/FindFriends.h"

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "game/level/GameManager.h"
#include "game/level/ObjectLists.h"

namespace kinday {

int FindFriends::friendsCount = 0;

namespace {
// The level whose search the tally counts. Each level is a fresh load of the scene, with a new
// driver, so the first place to start in it begins the tally; a place switched on later does not
// set the search back to zero.
kd::Ref<GameManager> tallyLevel;
}  // namespace

void FindFriends::Start() {
    GM = TheOne<GameManager>();
    if (tallyLevel.Get() != GM.Get()) {
        friendsCount = 0;
        tallyLevel = GM.Get();
    }
}

void FindFriends::OnTriggerEnter(kd::Collider* other) {
    // A place reacts once; the last catch stays a second for FinishLevel, and the search is over
    // for every place once both friends are found.
    if (used_ || friendsCount >= kFriends || !other->gameObject()->CompareTag("Player")) return;
    used_ = true;
    if (Caught) {
        friendsCount += 1;
        StatusPanel->SetActive(true);
        Status->text = "You have Caught " + std::to_string(friendsCount) + " friend out of 2";
        HidingPerson->GetComponent<kd::Animator>()->SetBool("Stand", true);
        StatusPanel->GetComponent<kd::Animator>()->Play("StatusText");
    } else {
        StatusPanel->SetActive(true);
        Status->text = "No one here! Find somewhere else";
    }
    if (friendsCount == kFriends) {
        GM->Joystick->SetActive(false);
        Invoke("FinishLevel", kFinishSeconds);
    } else {
        kd::Destroy(gameObject());
    }
}

void FindFriends::FinishLevel() {
    GM->LevelComplete();
    kd::Destroy(gameObject());
}

struct FindFriendsRegistration {
    static void Fields(kd::TypeBuilder<FindFriends>& t) {
        using F = FindFriends;
        t.Field("Caught", &F::Caught);
        t.Field("GM", &F::GM);
        t.Field("HidingPerson", &F::HidingPerson);
        t.Field("StatusPanel", &F::StatusPanel);
        t.Field("Status", &F::Status);
        t.Op("FinishLevel", &F::FinishLevel);
    }
};

KD_REGISTER(FindFriends) { FindFriendsRegistration::Fields(t); }

}  // namespace kinday
