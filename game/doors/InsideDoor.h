// An interior door: the player walking in opens it and switches the rooms (only while the minimap
// follows him, not the car); it closes by itself a few seconds later and can then be opened again.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "game/level/ObjectLists.h"

namespace kinday {

class GameManager;

class InsideDoor : public kd::Component {
    KD_COMPONENT(InsideDoor)
public:
    ObjectList Enables;                // activated when the player opens the door
    ObjectList Disables;               // deactivated then
    kd::Ref<kd::Animator> DoorAnim;    // booleans "openInside" and "closeInside"
    kd::Ref<kd::GameObject> Player;    // the object that walked in
    kd::Ref<GameManager> GM;           // found on start

    static constexpr float kStaysOpen = 4.0f;       // CloseDoor, started on entry
    static constexpr float kOtherStaysOpen = 3.0f;  // OtherCloseDoor
    static constexpr float kTCloseWait = 2.0f;      // TClose
    static constexpr float kClosing = 1.0f;         // the closing state plays this long

    void Start() override;
    void OnTriggerEnter(kd::Collider* other) override;
    void EnableObjects();
    void DisableObjects();

    kd::Routine CloseDoor();
    kd::Routine OtherCloseDoor();
    kd::Routine TClose();

private:
    friend struct InsideDoorRegistration;
    // The routines as operations, for buttons and delayed calls of the scene data.
    void StartCloseDoor() { StartCoroutine(CloseDoor()); }
    void StartOtherCloseDoor() { StartCoroutine(OtherCloseDoor()); }
    void StartTClose() { StartCoroutine(TClose()); }
    kd::Routine Close(float wait, bool rearm);
    void SetCollider(bool on);
};

}  // namespace kinday
