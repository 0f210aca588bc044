// The dog on the dog walk: each time it reaches one of its places it stands for a moment, then runs
// on to the next place round the loop.
#pragma once

#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"
#include "game/level/ObjectLists.h"

namespace kinday {

class DogWalk : public kd::Component {
    KD_COMPONENT(DogWalk)
public:
    kd::Ref<kd::GameObject> Dog;          // a clip player, a navigation agent and a walker in dog mode
    ObjectList WalkPlaces;                // visited in order, round and round
    kd::Asset<kd::AnimationClip> idle;    // shown on arrival at a place
    kd::Asset<kd::AnimationClip> run;     // shown while it runs on

    static constexpr float kRestSeconds = 2.0f;  // from arrival to running on
    static constexpr float kFadeSeconds = 0.3f;  // every cross-fade of the clip player

    void OnTriggerEnter(kd::Collider* other) override;
    kd::Routine WalkNext();

private:
    friend struct DogWalkRegistration;
    int i = 0;  // the place the dog is heading for
};

}  // namespace kinday
