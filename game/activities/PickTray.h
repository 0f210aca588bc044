// A spot where a character takes up or puts down a tray: the tray pose changes, the scene's lists
// switch, and the character goes on (the player gets the stick back and the next objective; another
// character walks to its next place). The spot acts once and removes itself.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "game/level/ObjectLists.h"

namespace kinday {

class GameManager;

class PickTray : public kd::Component {
    KD_COMPONENT(PickTray)
public:
    std::string Info;                   // objective hint written on start; empty leaves the line
    kd::Ref<kd::GameObject> Next;       // the player's next objective, activated at the end
    ObjectList EnableObjects;           // activated in the third step
    ObjectList DisableObjects;          // then deactivated
    float DelayTime = 0;                // seconds after the tray pose changes
    bool DropTray = false;              // a put-down spot
    bool Player = false;                // the character is the player
    kd::Ref<kd::GameObject> Character;  // the one object this spot reacts to
    kd::Ref<kd::GameObject> Next_Dest;  // optional: where another character walks afterwards

    static constexpr float kStickDelay = 0.5f;  // the stick hides before the pose changes ...
    static constexpr float kListDelay = 0.5f;   // ... and returns this long after the lists switch

    void Start() override;
    void OnTriggerEnter(kd::Collider* other) override;
    kd::Routine EnableDisables();

private:
    friend struct PickTrayRegistration;
    kd::Ref<GameManager> GM;
};

}  // namespace kinday
