/*
 * The awaited bus loses both its driving components on entry and is slowed by drag alone, raised
 * in two steps.
 */
#include "game/activities/StopBus.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/AICarController.h"
#include "engine/vehicle/CarController.h"

namespace kinday {

void StopBus::OnTriggerEnter(kd::Collider* other) {
    kd::GameObject& arrived = *other->gameObject();
    // Identity is compared, so another bus with the same name passes through.
    if (&arrived != Obj.Get()) return;
    arrived.GetComponent<kd::AICarController>()->SetEnabled(false);
    arrived.GetComponent<kd::CarController>()->SetEnabled(false);
    arrived.GetComponent<kd::Rigidbody>()->drag = kBrakeDrag;
    StartCoroutine(Stop());
}

kd::Routine StopBus::Stop() {
    co_await kd::WaitForSeconds{kStopSeconds};
    // The drag goes from 5 to 10 after one second: a softer braking first, then a stronger hold.
    Obj->GetComponent<kd::Rigidbody>()->drag = kStandDrag;
}

struct StopBusRegistration {
    static void Fields(kd::TypeBuilder<StopBus>& t) { t.Field("Obj", &StopBus::Obj); }
};

KD_REGISTER(StopBus) { StopBusRegistration::Fields(t); }

}  // namespace kinday
