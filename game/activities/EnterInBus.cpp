#include "game/activities/EnterInBus.h"

#include "engine/physics/Collider.h"
#include "game/level/GameManager.h"
#include "game/level/ObjectLists.h"

namespace kinday {

void EnterInBus::Start() { GM = TheOne<GameManager>(); }

void EnterInBus::OnTriggerEnter(kd::Collider* other) {
    if (!other->gameObject()->CompareTag("Player")) return;
    GM->MainCamera->SetActive(false);
    GM->CarCamera->SetActive(true);
    GM->Player->SetActive(false);
    GM->CarControls();
    GM->CharacterControlsOff();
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
