// The arrival volume of a car ride: the driven car reaching it puts the player back on foot. It
// works once.
#pragma once

#include "engine/core/Component.h"

namespace kinday {

class GameManager;

class OutOfCar : public kd::Component {
    KD_COMPONENT(OutOfCar)
public:
    kd::Ref<GameManager> GM;  // the level driver, found on start

    void Start() override;
    void OnTriggerEnter(kd::Collider* other) override;
};

}  // namespace kinday
