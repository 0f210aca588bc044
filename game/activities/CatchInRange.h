// A range round a walking character (the cat): the player coming into it halts the character, which
// plays its reaction and turns to him; while he stays in range its agent runs again, so it only
// pauses for a moment and wanders on. Every new entry repeats the reaction.
#pragma once

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"

namespace kinday {

class GameManager;

class CatchInRange : public kd::Component {
    KD_COMPONENT(CatchInRange)
public:
    kd::Ref<kd::GameObject> Player;     // the character that reacts (not the player)
    kd::Asset<kd::AnimationClip> anim;  // its name is the reaction state
    kd::Ref<GameManager> GM;            // found on start; nothing else uses it

    void Start() override;
    void OnTriggerEnter(kd::Collider* other) override;
    void OnTriggerStay(kd::Collider* other) override;
};

}  // namespace kinday
