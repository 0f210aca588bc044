// The pick-up point where a friend waits: reaching it opens the statements box. It works once.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace kinday {

class GameManager;
class Reference;

class PickMe : public kd::Component {
    KD_COMPONENT(PickMe)
public:
    kd::Ref<Reference> Ref;   // kept for the scene data
    kd::Ref<GameManager> GM;  // the level driver, found on start

    void Start() override;
    void OnTriggerEnter(kd::Collider* other) override;
};

}  // namespace kinday
