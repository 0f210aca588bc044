// A door object's own component: it holds its animator, its interaction canvas and two flags for the
// scene data, and has no behaviour.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/ui/Canvas.h"

namespace kinday {

class Door : public kd::Component {
    KD_COMPONENT(Door)
private:
    friend struct DoorRegistration;
    kd::Ref<kd::Animator> animator;
    kd::Ref<kd::Canvas> interactionUI;
    bool OpenTrigger = false;
    bool PlayerInCollider = false;
};

}  // namespace kinday
