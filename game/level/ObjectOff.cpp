/*
 * Schedules one delayed call per activation, which hides or destroys the object; Stop keeps Update
 * from scheduling another on each frame.
 */
#include "game/level/ObjectOff.h"

#include "engine/core/Engine.h"

namespace kinday {

void ObjectOff::Update() {
    if (Stop) return;
    Invoke("OffDestroyOrOff", timer);
    Stop = true;
}

void ObjectOff::OffDestroyOrOff() {
    if (DestroyObj) kd::Destroy(gameObject());
    if (Off) {
        gameObject()->SetActive(false);
        // Cleared as the object goes inactive, so the first Update after the next activation
        // schedules the call again.
        Stop = false;
    }
}

KD_REGISTER(ObjectOff) {
    t.Field("DestroyObj", &ObjectOff::DestroyObj);
    t.Field("Off", &ObjectOff::Off);
    t.Field("timer", &ObjectOff::timer);
    t.Field("Stop", &ObjectOff::Stop);
    t.Op("OffDestroyOrOff", &ObjectOff::OffDestroyOrOff);
}

}  // namespace kinday
