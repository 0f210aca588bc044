// A seat: when the character it is for walks in, the chair slides back, the character is put on
// the seat and sits. The player's seat takes the walking controls away and goes once used; another
// character's seat stays and seats that character again on every entry.
#pragma once

#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"
#include "game/level/ObjectLists.h"

namespace kinday {

class GameManager;

class SitHere : public kd::Component {
    KD_COMPONENT(SitHere)
public:
    std::string Info;                          // objective hint written on start; empty leaves the line
    kd::Asset<kd::AnimationClip> anim;         // its name is the seated state played on the sitter
    std::string SitterName;                    // the object name of the character the seat is for
    kd::Ref<kd::GameObject> Player;            // the sitter, when it is the player
    bool PlayerSit = false;                    // the sitter is the player
    kd::Ref<kd::GameObject> SittingPosition;   // the pose the sitter is given
    bool levelFinish = false;                  // taking the seat wins the level
    ObjectList Enables;                        // activated when the sitter is placed
    ObjectList Disables;                       // then deactivated
    kd::Ref<kd::GameObject> Chair;             // optional: the chair, with a ChairBack that starts disabled

    static constexpr float kSettleTime = 0.5f;   // from the entry to the chair's slide
    static constexpr float kChairTime = 1.0f;    // the chair slides back before he sits
    static constexpr float kStopTime = 1.0f;     // a walking character comes to rest
    static constexpr float kPoseTime = 0.2f;     // from the placing to the seated animation

    void Start() override;
    void OnTriggerEnter(kd::Collider* other) override;

    kd::Routine SitNow();

private:
    friend struct SitHereRegistration;

    kd::Ref<kd::GameObject> temp;   // the sitter that entered
    kd::Ref<GameManager> GM;        // found on start
    bool finished_ = false;         // the level is won once, however often a character sits again
};

}  // namespace kinday
