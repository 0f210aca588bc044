#include "game/player/GetPlayer.h"

#include "engine/physics/Collider.h"
#include "game/level/GameManager.h"
#include "game/level/ObjectLists.h"
#include "game/player/CarPlayer.h"

namespace kinday {

void ShowCarInButton(GameManager& gm, const kd::GameObject& who, bool inside) {
    if (IsTheCar(gm, who)) return;
    // Once pressed, the button stays away through the fade, though the player is still at the door.
    const CarPlayer* car = gm.Car ? gm.Car->GetComponent<CarPlayer>().Get() : nullptr;
    gm.CarInButton->SetActive(inside && !(car && car->Boarded()));
}

void GetPlayer::Start() { GM = TheOne<GameManager>(); }

void GetPlayer::OnTriggerStay(kd::Collider* other) {
    if (other->gameObject()->CompareTag("Player")) ShowCarInButton(*GM, *other->gameObject(), true);
}

void GetPlayer::OnTriggerExit(kd::Collider* other) {
    if (other->gameObject()->CompareTag("Player")) ShowCarInButton(*GM, *other->gameObject(), false);
}

KD_REGISTER(GetPlayer) { t.Field("GM", &GetPlayer::GM); }

}  // namespace kinday
