#include "game/player/CarPlayer.h"

#include "engine/minimap/MinimapController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/CarController.h"
#include "game/level/GameManager.h"
#include "game/level/ObjectLists.h"

namespace kinday {

bool IsTheCar(const GameManager& gm, const kd::GameObject& object) {
    const kd::GameObject* car = gm.Car.Get();
    for (const kd::GameObject* o = &object; o; o = o->Parent())
        if (o == car) return true;
    return false;
}

void CarPlayer::Start() { GM = TheOne<GameManager>(); }

void CarPlayer::EnterInCar() {
    // A second press during the fade would board twice: fade, cameras and the car's release again.
    if (boarded_) return;
    boarded_ = true;
    GM->CarInButton->SetActive(false);
    StartCoroutine(EnteringInCar());
}

kd::Routine CarPlayer::EnteringInCar() {
    GM->GuiOff();
    GM->ImageFade();
    co_await kd::WaitForSeconds{kFadeCover};
    GM->PlayerCar();
    // The walking stick, Run and Jump would stay up under the driving buttons.
    GM->CharacterControlsOff();
    GM->CarControls();
    kd::GameObject& car = *GM->Car;
    car.GetComponent<kd::CarController>()->SetEnabled(true);
    auto body = car.GetComponent<kd::Rigidbody>();
    body->drag = kRideDrag;
    body->isKinematic = false;
    if (temp) temp->SetActive(true);
}

void CarPlayer::OutOfCar() {
    kd::GameObject& car = *GM->Car;
    car.GetComponent<kd::Rigidbody>()->drag = kParkDrag;
    boarded_ = false;
    GM->MainCamera->SetActive(true);
    GM->CarCamera->SetActive(false);
    kd::GameObject& player = *GM->Player;
    player.SetPosition(OutPosition->Position());
    player.SetRotation(OutPosition->Rotation());
    player.SetActive(true);
    GM->Map->gameObject()->GetComponent<kd::MinimapController>()->SetTarget(&player);
    GM->CharacterControls();
    // Boarding switched the play overlay (pause, minimap) off; on foot again it comes back.
    GM->GuiOn();
    if (GM->Level == kMarketLevel && NextParticle10) NextParticle10->SetActive(true);
    else if (GM->Level == kBakeryLevel && NextParticle3) NextParticle3->SetActive(true);
}

KD_REGISTER(CarPlayer) {
    t.Field("OutPosition", &CarPlayer::OutPosition);
    t.Field("GM", &CarPlayer::GM);
    t.Field("temp", &CarPlayer::temp);
    t.Field("NextParticle3", &CarPlayer::NextParticle3);
    t.Field("NextParticle10", &CarPlayer::NextParticle10);
    t.Op("EnterInCar", &CarPlayer::EnterInCar);
    t.Op("OutOfCar", &CarPlayer::OutOfCar);
}

}  // namespace kinday
