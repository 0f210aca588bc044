/*
 * The player's entry starts a fade, and one second later the walking figure, its controls and the
 * main camera give way to the close-up camera and figure. Two seconds after that the level is
 * completed.
 */
#include "game/activities/WashHands.h"

#include "engine/physics/BoxCollider.h"
#include "game/level/GameManager.h"
#include "game/player/Driver.h"

namespace kinday {

void WashHands::Start() { GM = TheOne<GameManager>(); }

void WashHands::OnTriggerEnter(kd::Collider* other) {
    if (!other->gameObject()->CompareTag("Player")) return;
    if (kd::GameObject* marker = gameObject()->Child(0)) kd::Destroy(marker);  // the place's marker
    StartCoroutine(WashingHands());
    // With the box disabled the sequence cannot be started again by a second entry.
    gameObject()->GetComponent<kd::BoxCollider>()->SetEnabled(false);
}

kd::Routine WashHands::WashingHands() {
    GM->ImageFade();
    co_await kd::WaitForSeconds{kFadeSeconds};
    GM->GuiOff();
    GM->CharacterControlsOff();
    GM->Player->SetActive(false);
    GM->MainCamera->SetActive(false);
    CutCamera->SetActive(true);
    // The list's size goes into the lookup, which returns the index of the figure to show.
    HandwashPlayer[static_cast<size_t>(ShopCharacterIn(HandwashPlayer.size(), "WashHands.HandwashPlayer"))]->SetActive(true);
    co_await kd::WaitForSeconds{kWashSeconds};
    GM->LevelComplete();
}

KD_REGISTER(WashHands) {
    t.Field("HandwashPlayer", &WashHands::HandwashPlayer);
    t.Field("GM", &WashHands::GM);
    t.Field("CutCamera", &WashHands::CutCamera);
    t.Field("Next", &WashHands::Next);
}

}  // namespace kinday
