// The laundry: walking in opens the washing machine, the player plays his loading animation, the
// clothes go in, the machine closes and the level is won.
#pragma once

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"
#include "game/level/ObjectLists.h"

namespace kinday {

class GameManager;

class ClothWash : public kd::Component {
    KD_COMPONENT(ClothWash)
public:
    kd::Ref<GameManager> GM;                 // found on start
    kd::Ref<kd::GameObject> WashingMachine;  // its state machine has the boolean "Open"
    ObjectList Enables;                      // 0.5 s after the animation starts
    ObjectList Disables;                     // right after Enables
    kd::Asset<kd::AnimationClip> anim;       // the state of this name is played on the player
    kd::Ref<kd::GameObject> Player;          // the entering object

    static constexpr float kOpenSeconds = 1.0f;
    static constexpr float kLoadSeconds = 0.5f;
    static constexpr float kCloseSeconds = 1.0f;

    void Start() override;
    void OnTriggerEnter(kd::Collider* other) override;

    kd::Routine ActionTime();
};

}  // namespace kinday
