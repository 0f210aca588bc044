// The get-in volume of the levels where the father takes the wheel: the button shows while the
// father (by name) stands in it, wherever the player is.
#pragma once

#include "engine/core/Component.h"

namespace kinday {

class GameManager;

class SitPlayer : public kd::Component {
    KD_COMPONENT(SitPlayer)
public:
    kd::Ref<GameManager> GM;  // the level driver, found on start

    static constexpr const char* kWho = "Father";

    void Start() override;
    void OnTriggerStay(kd::Collider* other) override;
    void OnTriggerExit(kd::Collider* other) override;
};

}  // namespace kinday
