/*
 * Moves the player along a chain of places: a place writes its hint when it starts, and the
 * player's arrival switches its object lists, destroys it and passes on nextCheckpoint.
 */
#include "game/level/Checkpoint.h"

#include "engine/physics/Collider.h"
#include "game/level/GameManager.h"
#include "game/player/CarPlayer.h"

namespace kinday {

void ShowHint(GameManager& gm, const std::string& info) {
    if (!info.empty()) gm.InfoText->text = info;
}

void Checkpoint::Start() {
    GM = TheOne<GameManager>();
    ShowHint(*GM, Info);
}

void Checkpoint::OnTriggerEnter(kd::Collider* other) {
    if (!other->gameObject()->CompareTag("Player")) return;
    Enables();
    Disables();
    // The members are still read below, so this relies on Destroy not freeing the component at
    // once.
    kd::Destroy(gameObject());
    if (!NoPoint) nextCheckpoint->SetActive(true);
    else GM->Car->GetComponent<CarPlayer>()->temp = nextCheckpoint.Get();
}

void Checkpoint::Enables() { ActivateAll(EnableObject); }

// Runs after Enables, so an object that stands in both lists ends up inactive.
void Checkpoint::Disables() { DeactivateAll(DisableObject); }

KD_REGISTER(Checkpoint) {
    t.Field("Info", &Checkpoint::Info);
    t.Field("nextCheckpoint", &Checkpoint::nextCheckpoint);
    t.Field("NoPoint", &Checkpoint::NoPoint);
    t.Field("GM", &Checkpoint::GM);
    t.Field("EnableObject", &Checkpoint::EnableObject);
    t.Field("DisableObject", &Checkpoint::DisableObject);
    t.Op("Enables", &Checkpoint::Enables);
    t.Op("Disables", &Checkpoint::Disables);
}

}  // namespace kinday
