// Places a character at this object's pose when it starts, then either sends it walking or makes
// sure it stands still; the component removes itself, its object stays.
#pragma once

#include "engine/core/Component.h"

namespace kinday {

class TakePosition : public kd::Component {
    KD_COMPONENT(TakePosition)
public:
    kd::Ref<kd::GameObject> Obj;          // the character
    bool meshOn = false;                  // true: walk to Destination; false: agent and walker off
    kd::Ref<kd::GameObject> Destination;

    void Start() override;
};

}  // namespace kinday
