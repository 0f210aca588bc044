/*
 * Switches the rooms of the button door and ends the player's walk through it. DoorManager calls
 * the room switches and starts CloseDoor, which waits and then undoes the state DoorManager put
 * the player in. The room switches test DoorManager's Player while CloseDoor works on this
 * component's own Player, so both fields have to name the same character. GM and DM are found in
 * Start and needed by these methods afterwards.
 */
#include "game/doors/OutsideDoor.h"

#include "engine/physics/BoxCollider.h"
#include "game/doors/DoorController.h"
#include "game/doors/DoorManager.h"
#include "game/level/GameManager.h"
#include "game/player/PlayerAnimationC.h"
#include "game/player/PlayerInputControllerC.h"
#include "game/player/PlayerMove.h"
#include "game/player/RPGCamera.h"

namespace kinday {

void OutsideDoor::Start() {
    GM = TheOne<GameManager>();
    DM = TheOne<DoorManager>();
}

bool OutsideDoor::ForThePlayer() const { return MapFollows(*GM, DM->Player.Get()); }

void OutsideDoor::EnableObjects() {
    if (ForThePlayer()) ActivateAll(Enables);
}

void OutsideDoor::DisableObjects() {
    if (ForThePlayer()) DeactivateAll(Disables);
}

// Activates the list without the minimap test that EnableObjects makes.
void OutsideDoor::JustEnableDisables() { ActivateAll(Enables); }

void OutsideDoor::CloseImmediate() { DoorAnim->SetBool("open", false); }

void OutsideDoor::SetCollider(bool on) {
    // The box collider is optional here; without one the call does nothing.
    if (auto box = gameObject()->GetComponent<kd::BoxCollider>()) box->SetEnabled(on);
}

// Mirrors DoorManager::OpenDoorProccess: each of the three components disabled there is enabled
// here, and root motion is turned off again. A component added to one list has to be added to the
// other, or the player stays without it.
kd::Routine OutsideDoor::CloseDoor() {
    co_await kd::WaitForSeconds{kWalkThrough};
    kd::Animator& body = *Player->GetComponent<kd::Animator>();
    body.Play("Idle");
    // Off before the movement components return, so the animation no longer moves him while they
    // do.
    body.applyRootMotion = false;
    body.SetBool("walk", false);
    Player->GetComponent<PlayerMove>()->SetEnabled(true);
    Player->GetComponent<PlayerInputControllerC>()->SetEnabled(true);
    Player->GetComponent<PlayerAnimationC>()->SetEnabled(true);
    // Overwrites whatever yaw speed the camera had; the earlier value is not kept.
    GM->MainCamera->GetComponent<RPGCamera>()->xSpeed = kCameraSpeed;
    SetCollider(true);
    DoorAnim->SetBool("Oopen", false);
}

// Closes the door without touching the player, for uses where his controls were not taken.
kd::Routine OutsideDoor::OtherCloseDoor() {
    co_await kd::WaitForSeconds{kOtherWait};
    SetCollider(true);
    DoorAnim->SetBool("Oopen", false);
}

// A complete cycle of its own: "Oopen" goes on at 2 seconds and off at 3, with the collider left
// as it is.
kd::Routine OutsideDoor::TClose() {
    co_await kd::WaitForSeconds{kTCloseOpen};
    DoorAnim->SetBool("Oopen", true);
    co_await kd::WaitForSeconds{kTCloseHeld};
    DoorAnim->SetBool("Oopen", false);
}

struct OutsideDoorRegistration {
    static void Fields(kd::TypeBuilder<OutsideDoor>& t) {
        using D = OutsideDoor;
        t.Field("Enables", &D::Enables);
        t.Field("Disables", &D::Disables);
        t.Field("DoorAnim", &D::DoorAnim);
        t.Field("ObjPosition", &D::ObjPosition);
        t.Field("Player", &D::Player);
        t.Field("GM", &D::GM);
        t.Field("OpenDoorButton", &D::OpenDoorButton);
        t.Field("DM", &D::DM);
        t.Field("Colliders", &D::Colliders);
        t.Op("EnableObjects", &D::EnableObjects);
        t.Op("DisableObjects", &D::DisableObjects);
        t.Op("JustEnableDisables", &D::JustEnableDisables);
        t.Op("CloseImmediate", &D::CloseImmediate);
        t.Op("CloseDoor", &D::StartCloseDoor);
        t.Op("OtherCloseDoor", &D::StartOtherCloseDoor);
        t.Op("TClose", &D::StartTClose);
    }
};

KD_REGISTER(OutsideDoor) { OutsideDoorRegistration::Fields(t); }

}  // namespace kinday
