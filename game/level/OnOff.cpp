/*
 * Flips the object's own active flag on each call, whatever the state of its parents.
 */
#include "game/level/OnOff.h"

#include "engine/core/GameObject.h"

namespace kinday {

void OnOff::KroOnOff() { ObjectUsed->SetActive(!ObjectUsed->activeSelf()); }

KD_REGISTER(OnOff) {
    t.Field("ObjectUsed", &OnOff::ObjectUsed);
    t.Op("KroOnOff", &OnOff::KroOnOff);
}

}  // namespace kinday
