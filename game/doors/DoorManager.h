// The button-opened door: the open-door button places the player in front of it and opens it; the
// player walks through on the walking animation with his controls off, and two seconds later the door
// closes, its rooms switch and the door's OutsideDoor gives him the controls back.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "game/level/ObjectLists.h"

namespace kinday {

class GameManager;
class OutsideDoor;

class DoorManager : public kd::Component {
    KD_COMPONENT(DoorManager)
public:
    kd::Ref<kd::GameObject> InsideDoorOpenButton;   // scene data; not read
    kd::Ref<kd::GameObject> outsideDoorOpenButton;  // scene data; not read
    kd::Ref<kd::GameObject> Player;                 // the player character
    kd::Ref<GameManager> GM;                        // found on start
    kd::Ref<kd::GameObject> DoorOpenPosition;       // where he stands to open it (position and rotation)
    kd::Ref<kd::Animator> DoorAnim;                 // boolean "open"
    ObjectList DoorCollider;                        // entries 0 and 1 block the doorway while it is shut
    kd::Ref<kd::GameObject> Door;                   // carries the OutsideDoor whose rooms switch

    static constexpr float kWalkSeconds = 1.2f;   // PlayerWalk
    static constexpr float kCloseSeconds = 2.0f;  // CloseDoor

    void Start() override;
    void OpenDoorProccess();  // the open-door button
    void PlayerWalk();        // delayed call: he stops walking
    void CloseDoor();         // delayed call: the door shuts behind him

private:
    OutsideDoor& TheDoor() const;
    void Block(bool on);
};

}  // namespace kinday
