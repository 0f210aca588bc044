/*
 * Deactivates its own object after a delay in whole seconds, counted from Start; the delayed call
 * is made by name.
 */
#include "game/level/CloseObject.h"

#include "engine/core/GameObject.h"

namespace kinday {

void CloseObject::Start() { Invoke("CloseThisObject", static_cast<float>(CloseinGivenTime)); }

void CloseObject::CloseThisObject() { gameObject()->SetActive(false); }

KD_REGISTER(CloseObject) {
    t.Field("CloseinGivenTime", &CloseObject::CloseinGivenTime);
    t.Op("CloseThisObject", &CloseObject::CloseThisObject);
}

}  // namespace kinday
