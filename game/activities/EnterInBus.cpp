#include "game/activities/EnterInBus.h"

#include "engine/minimap/MinimapController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/CarController.h"
#include "game/level/GameManager.h"
#include "game/level/ObjectLists.h"

namespace kinday {

void EnterInBus::Start() { GM = TheOne<GameManager>(); }

kd::GameObject* EnterInBus::BoardedVehicle() const {
    for (kd::GameObject* o = gameObject()->Parent(); o; o = o->Parent())
        if (o->GetComponent<kd::Rigidbody>()) return o;
    return nullptr;
}

void EnterInBus::OnTriggerEnter(kd::Collider* other) {
    if (!other->gameObject()->CompareTag("Player")) return;
    GM->MainCamera->SetActive(false);
    GM->CarCamera->SetActive(true);
    GM->Player->SetActive(false);
    GM->CarControls();
    GM->CharacterControlsOff();
    // The driving controls now belong to the bus: the family car parked at home stops answering to
    // them, and the minimap (and the driving camera with it) follows the bus, not the car.
    if (auto car = GM->Car->GetComponent<kd::CarController>()) car->SetEnabled(false);
    if (kd::GameObject* bus = BoardedVehicle()) GM->Map->gameObject()->GetComponent<kd::MinimapController>()->SetTarget(bus);
    Next->SetActive(true);
    kd::Destroy(gameObject());
}

struct EnterInBusRegistration {
    static void Fields(kd::TypeBuilder<EnterInBus>& t) {
        t.Field("GM", &EnterInBus::GM);
        t.Field("Next", &EnterInBus::Next);
    }
};

KD_REGISTER(EnterInBus) { EnterInBusRegistration::Fields(t); }

}  // namespace kinday
