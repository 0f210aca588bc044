// A pick-up stop of the school run: the car brakes, the driving controls go while the screen fades
// and the children get in, then the car is released and the next target shows. It works once.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace kinday {

class GameManager;

class PickKids : public kd::Component {
    KD_COMPONENT(PickKids)
public:
    kd::Ref<kd::GameObject> Next;  // the next target, shown when the stop is done
    kd::Ref<GameManager> GM;       // the level driver, found on start

    static constexpr float kBrakeDrag = 5.0f;
    static constexpr float kRideDrag = 0.05f;
    static constexpr float kBeforeFade = 2.0f;
    static constexpr float kAfterFade = 1.0f;

    void Start() override;
    void OnTriggerEnter(kd::Collider* other) override;
    kd::Routine PickingKids();
};

}  // namespace kinday
