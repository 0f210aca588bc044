// A trigger that has a character take something in the right hand (or eat while walking) and go on:
// the player gets the pose, the lists switch and the next objective shows, all at once; a family
// member (tag "OtherPlayers") reaches for it, the lists switch, and it walks on to Next. Acts once.
#pragma once

#include "engine/core/Component.h"
#include "game/level/ObjectLists.h"

namespace kinday {

class RightArm : public kd::Component {
    KD_COMPONENT(RightArm)
public:
    kd::Ref<kd::GameObject> Next;  // the player's next objective, or the marker another character walks to
    bool pick = false;             // value of "RightArmPick"
    bool EatWalk = false;          // value of "EatWalk" (player only)
    ObjectList EnableObjects;      // activated by Enable
    ObjectList DisableObject;      // deactivated by Disable

    static constexpr float kReachDelay = 0.5f;  // before the family member's arm goes out
    static constexpr float kTakeDelay = 0.2f;   // from the arm to the lists
    static constexpr float kWalkDelay = 0.5f;   // from the lists to walking on
    static constexpr const char* kEnableLine = "abc";

    void OnTriggerEnter(kd::Collider* other) override;
    kd::Routine NavWork();
    void Enable();
    void Disable();

private:
    friend struct RightArmRegistration;
    kd::Ref<kd::GameObject> temp;  // the family member being served
};

}  // namespace kinday
