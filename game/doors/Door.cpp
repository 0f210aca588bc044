/*
 * Registers the door's four private fields by name, through the struct that Door declares a friend
 * to reach them.
 */
#include "game/doors/Door.h"

namespace kinday {

struct DoorRegistration {
    static void Fields(kd::TypeBuilder<Door>& t) {
        t.Field("animator", &Door::animator);
        t.Field("interactionUI", &Door::interactionUI);
        t.Field("OpenTrigger", &Door::OpenTrigger);
        t.Field("PlayerInCollider", &Door::PlayerInCollider);
    }
};

KD_REGISTER(Door) { DoorRegistration::Fields(t); }

}  // namespace kinday
