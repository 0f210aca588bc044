// An onlooker who dances along: every few seconds it changes to a dance picked at random.
#pragma once

#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"

namespace kinday {

class Dancers : public kd::Component {
    KD_COMPONENT(Dancers)
public:
    std::vector<kd::Asset<kd::AnimationClip>> Anims;  // each names a dance state of the dancer

    static constexpr float kChangeSeconds = 4.0f;

    void Start() override;
    void ChangeDacne();
};

}  // namespace kinday
