// Places a character at this object's pose when it starts and, when asked, sends it walking.
#pragma once

#include "engine/core/Component.h"

namespace kinday {

class InitiatePosition : public kd::Component {
    KD_COMPONENT(InitiatePosition)
public:
    bool Initiate = false;                // activate Player and put it at this object's pose
    kd::Ref<kd::GameObject> Player;       // the character to place
    bool Navigation = false;              // start Player's walker towards Destination
    kd::Ref<kd::GameObject> Destination;

    void Start() override;
};

}  // namespace kinday
