// The front door: it stands open while the player or another character is in its volume, and the
// player walking in switches the rooms beyond it on and those behind off.
#pragma once

#include "engine/core/Component.h"
#include "game/level/ObjectLists.h"

namespace kinday {

class MainDoor : public kd::Component {
    KD_COMPONENT(MainDoor)
public:
    kd::Ref<kd::GameObject> HouseDoor;  // carries the state machine with the boolean "open"
    ObjectList EnableObject;            // activated when the player walks in
    ObjectList DisableObject;           // then deactivated

    void OnTriggerEnter(kd::Collider* other) override;
    void OnTriggerStay(kd::Collider* other) override;
    void OnTriggerExit(kd::Collider* other) override;
};

}  // namespace kinday
