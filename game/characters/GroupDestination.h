// Hands out the markers of a list, one after the other, to the members of a group (tag "group") as
// they walk into the volume: each walks on to its own place, in the order they came in.
#pragma once

#include "engine/core/Component.h"
#include "game/level/ObjectLists.h"

namespace kinday {

class GroupDestination : public kd::Component {
    KD_COMPONENT(GroupDestination)
public:
    ObjectList Destinations;  // one per member that will enter

    void OnTriggerEnter(kd::Collider* other) override;

private:
    friend struct GroupDestinationRegistration;
    int count = 0;  // the next marker to hand out
};

}  // namespace kinday
