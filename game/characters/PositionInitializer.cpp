/*
 * Start copies this object's pose to TheObject before destroying its own object, so the pose is
 * read while it still exists.
 */
#include "game/characters/PositionInitializer.h"

#include "engine/core/GameObject.h"

namespace kinday {

void PositionInitializer::Start() {
    TheObject->SetActive(true);
    TheObject->SetPositionAndRotation(gameObject()->Position(), gameObject()->Rotation());
    kd::Destroy(gameObject());
}

KD_REGISTER(PositionInitializer) { t.Field("TheObject", &PositionInitializer::TheObject); }

}  // namespace kinday
