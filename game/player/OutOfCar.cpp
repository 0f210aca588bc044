#include "game/player/OutOfCar.h"

#include "engine/physics/Collider.h"
#include "game/level/GameManager.h"
#include "game/level/ObjectLists.h"
#include "game/player/CarPlayer.h"

namespace kinday {

void OutOfCar::Start() { GM = TheOne<GameManager>(); }

void OutOfCar::OnTriggerEnter(kd::Collider* other) {
    // Only the car being driven gets out here: the player walking in on foot (he carries the same
    // tag) would otherwise be moved to the car's out position before he ever drove.
    const kd::GameObject& who = *other->gameObject();
    if (!who.CompareTag("Player") || !IsTheCar(*GM, who)) return;
    CarPlayer& car = *GM->Car->GetComponent<CarPlayer>();
    if (!car.Boarded()) return;
    kd::Destroy(gameObject());
    car.OutOfCar();
}

KD_REGISTER(OutOfCar) { t.Field("GM", &OutOfCar::GM); }

}  // namespace kinday
