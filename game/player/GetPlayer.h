// The volume by the parked car where the get-in button shows: while the player stands in it.
#pragma once

#include "engine/core/Component.h"

namespace kinday {

class GameManager;

class GetPlayer : public kd::Component {
    KD_COMPONENT(GetPlayer)
public:
    kd::Ref<GameManager> GM;  // the level driver, found on start

    void Start() override;
    void OnTriggerStay(kd::Collider* other) override;
    void OnTriggerExit(kd::Collider* other) override;
};

// The get-in button follows whoever the volume waits for. The car itself never counts: driven, it
// carries the player's tag, and parked beside the volume it must not show the button to nobody.
void ShowCarInButton(GameManager& gm, const kd::GameObject& who, bool inside);

}  // namespace kinday
