// The button door's rooms and its closing: DoorManager opens it and, as the player walks through,
// this component switches the rooms (only while the minimap follows him) and hands him back his
// controls when the door has closed behind him.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "game/level/ObjectLists.h"

namespace kinday {

class DoorManager;
class GameManager;

class OutsideDoor : public kd::Component {
    KD_COMPONENT(OutsideDoor)
public:
    ObjectList Enables;                    // activated when the door opens
    ObjectList Disables;                   // deactivated when it closes
    kd::Ref<kd::Animator> DoorAnim;        // boolean "Oopen" (and "open" for CloseImmediate)
    kd::Ref<kd::GameObject> ObjPosition;   // scene data; not read
    kd::Ref<kd::GameObject> Player;        // whom CloseDoor hands the controls back to
    kd::Ref<GameManager> GM;               // found on start
    kd::Ref<kd::GameObject> OpenDoorButton;  // scene data; not read
    kd::Ref<DoorManager> DM;               // found on start
    ObjectList Colliders;                  // scene data; not read

    static constexpr float kWalkThrough = 2.0f;  // CloseDoor
    static constexpr float kOtherWait = 4.0f;    // OtherCloseDoor
    static constexpr float kTCloseOpen = 2.0f;   // TClose: then "Oopen" for kTCloseHeld
    static constexpr float kTCloseHeld = 1.0f;
    static constexpr float kCameraSpeed = 120;   // the follow camera's yaw speed once he is through

    void Start() override;
    void EnableObjects();
    void DisableObjects();
    void JustEnableDisables();
    void CloseImmediate();

    kd::Routine CloseDoor();
    kd::Routine OtherCloseDoor();
    kd::Routine TClose();

private:
    friend struct OutsideDoorRegistration;
    void StartCloseDoor() { StartCoroutine(CloseDoor()); }
    void StartOtherCloseDoor() { StartCoroutine(OtherCloseDoor()); }
    void StartTClose() { StartCoroutine(TClose()); }
    bool ForThePlayer() const;
    void SetCollider(bool on);
};

}  // namespace kinday
