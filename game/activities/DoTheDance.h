// The dance floor: stepping on takes the walking controls away and shows the first dance button;
// each press dances the player and the other dancers together, and the next button follows a few
// seconds later. The fifth dance ends the level.
#pragma once

#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"
#include "game/level/ObjectLists.h"

namespace kinday {

class GameManager;

class DoTheDance : public kd::Component {
    KD_COMPONENT(DoTheDance)
public:
    kd::Ref<GameManager> GM;                          // the level driver, found on start
    std::vector<kd::Asset<kd::AnimationClip>> Anims;  // the dances in order; each names a state
    ObjectList DanceButtons;                          // one per dance, each calling Dance
    kd::Ref<kd::GameObject> Player;                   // the dancing player, GM.Player
    ObjectList OtherPlayers;                          // dance along with the player

    static constexpr int kLastDance = 4;
    static constexpr float kFirstButtonSeconds = 2.0f;
    static constexpr float kDanceSeconds = 4.0f;

    void Start() override;
    void OnTriggerEnter(kd::Collider* other) override;
    void ShowButton();
    void Dance();
    kd::Routine NextDance();

    int Count() const { return count; }

private:
    friend struct DoTheDanceRegistration;
    int count = 0;           // the current dance
    bool dancing_ = false;   // between a press and the next button (or the end)
};

}  // namespace kinday
