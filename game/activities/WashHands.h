// Washing at the basin: the player walking in is swapped, behind a fade, for a close-up figure of
// the chosen character seen through a close-up camera, and the level is won.
#pragma once

#include "engine/core/Component.h"
#include "game/level/ObjectLists.h"

namespace kinday {

class GameManager;

class WashHands : public kd::Component {
    KD_COMPONENT(WashHands)
public:
    ObjectList HandwashPlayer;          // one close-up figure per shop character
    kd::Ref<GameManager> GM;            // found on start
    kd::Ref<kd::GameObject> CutCamera;  // the close-up camera
    kd::Ref<kd::GameObject> Next;       // scene data; not read

    static constexpr float kFadeSeconds = 1.0f;
    static constexpr float kWashSeconds = 2.0f;

    void Start() override;
    void OnTriggerEnter(kd::Collider* other) override;

    kd::Routine WashingHands();
};

}  // namespace kinday
