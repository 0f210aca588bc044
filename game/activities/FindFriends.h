// A hiding place of hide and seek: reaching it either catches the friend hidden there, with the
// tally out of two on the status panel, or says nobody is there. The second catch ends the level.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace kinday {

class GameManager;

class FindFriends : public kd::Component {
    KD_COMPONENT(FindFriends)
public:
    bool Caught = false;                     // a friend hides here
    static int friendsCount;                 // friends caught so far in this level, shared by every place
    kd::Ref<GameManager> GM;                 // the level driver, found on start
    kd::Ref<kd::GameObject> HidingPerson;    // stands up ("Stand") when caught
    kd::Ref<kd::GameObject> StatusPanel;     // plays "StatusText" on a catch
    kd::Ref<kd::Text> Status;                // the line in the panel

    static constexpr int kFriends = 2;
    static constexpr float kFinishSeconds = 1.0f;

    void Start() override;
    void OnTriggerEnter(kd::Collider* other) override;
    void FinishLevel();

private:
    friend struct FindFriendsRegistration;
    bool used_ = false;
};

}  // namespace kinday
