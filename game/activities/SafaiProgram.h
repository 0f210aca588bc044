// One stop of a walking character's cleaning round: the named character walking in cleans here for
// DelayTime seconds (a root-motion cleaning state), then walks on to NextDestination; a few seconds
// later the stop is ready again and switches itself off. A stop may also take up or put down a tray.
#pragma once

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"
#include "game/level/ObjectLists.h"

namespace kinday {

class SafaiProgram : public kd::Component {
    KD_COMPONENT(SafaiProgram)
public:
    kd::Asset<kd::AnimationClip> Clean;       // its name is the cleaning state played on the character
    kd::Ref<kd::GameObject> NextDestination;  // where the character walks on to; activated then
    kd::Ref<kd::GameObject> Player;           // the character, matched by name; the entering object after entry
    bool Done = false;                        // busy from entry until AgainOn
    bool Pick = false;                        // entering switches the tray pose on
    bool Drop = false;                        // entering switches the tray pose off
    ObjectList Enables;                       // activated on entry
    ObjectList Disables;                      // then deactivated
    float DelayTime = 0;                      // seconds of cleaning

    // From AgainSafai to AgainOn: the character is on its way before the stop opens again.
    static constexpr float kReopenDelay = 4.0f;

    void OnTriggerEnter(kd::Collider* other) override;
    void AgainSafai();
    void AgainOn();
};

}  // namespace kinday
