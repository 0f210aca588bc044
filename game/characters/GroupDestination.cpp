#include "game/characters/GroupDestination.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/characters/NavMeshTest.h"

namespace kinday {

void GroupDestination::OnTriggerEnter(kd::Collider* other) {
    kd::GameObject* member = other->gameObject();
    if (!member->CompareTag("group")) return;
    // A member beyond the list is an authoring fault (logged once); it keeps walking where it was going.
    member->GetComponent<NavMeshTest>()->Destination = At(Destinations, count, "GroupDestination.Destinations").Get();
    ++count;
}

struct GroupDestinationRegistration {
    static void Fields(kd::TypeBuilder<GroupDestination>& t) {
        t.Field("Destinations", &GroupDestination::Destinations);
        t.Field("count", &GroupDestination::count);
    }
};
KD_REGISTER(GroupDestination) { GroupDestinationRegistration::Fields(t); }

}  // namespace kinday
