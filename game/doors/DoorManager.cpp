/*
 * Runs the button-opened door as a timed sequence. One call places the player, opens the door and
 * takes his controls; two delayed calls stop his walk at 1.2 seconds and shut the door at 2. The
 * OutsideDoor on Door shares the work: it switches the rooms on request and, in a routine started
 * here, returns the controls, so the waits of both classes have to stay matched.
 */
#include "game/doors/DoorManager.h"

#include "game/doors/OutsideDoor.h"
#include "game/level/GameManager.h"
#include "game/player/PlayerAnimationC.h"
#include "game/player/PlayerInputControllerC.h"
#include "game/player/PlayerMove.h"

namespace kinday {

void DoorManager::Start() { GM = TheOne<GameManager>(); }

OutsideDoor& DoorManager::TheDoor() const { return *Door->GetComponent<OutsideDoor>(); }

void DoorManager::Block(bool on) {
    At(DoorCollider, 0, "DoorManager.DoorCollider")->SetActive(on);
    At(DoorCollider, 1, "DoorManager.DoorCollider")->SetActive(on);
}

void DoorManager::OpenDoorProccess() {
    Block(false);
    // Only x and z come from the marker; he keeps his own height, so the marker's y has no effect.
    Player->SetPosition({DoorOpenPosition->Position().x, Player->Position().y, DoorOpenPosition->Position().z});
    Player->SetRotation(DoorOpenPosition->Rotation());
    TheDoor().EnableObjects();
    DoorAnim->SetBool("open", true);
    // He walks through on the walking animation's own motion: his controls are off until the
    // door's CloseDoor, which gives them back once the door has shut behind him.
    Player->GetComponent<PlayerMove>()->SetEnabled(false);
    Player->GetComponent<PlayerInputControllerC>()->SetEnabled(false);
    Player->GetComponent<PlayerAnimationC>()->SetEnabled(false);
    kd::Animator& body = *Player->GetComponent<kd::Animator>();
    body.applyRootMotion = true;
    body.SetBool("walk", true);
    // Started on the OutsideDoor, whose own two-second wait runs beside the delayed calls below.
    TheDoor().StartCoroutine(TheDoor().CloseDoor());
    // Both names are registered as operations below; a rename has to change the string in both
    // places.
    Invoke("PlayerWalk", kWalkSeconds);
    Invoke("CloseDoor", kCloseSeconds);
}

void DoorManager::PlayerWalk() { Player->GetComponent<kd::Animator>()->SetBool("walk", false); }

void DoorManager::CloseDoor() {
    Block(true);
    TheDoor().DisableObjects();
    DoorAnim->SetBool("open", false);
}

KD_REGISTER(DoorManager) {
    using D = DoorManager;
    t.Field("InsideDoorOpenButton", &D::InsideDoorOpenButton);
    t.Field("outsideDoorOpenButton", &D::outsideDoorOpenButton);
    t.Field("Player", &D::Player);
    t.Field("GM", &D::GM);
    t.Field("DoorOpenPosition", &D::DoorOpenPosition);
    t.Field("DoorAnim", &D::DoorAnim);
    t.Field("DoorCollider", &D::DoorCollider);
    t.Field("Door", &D::Door);
    t.Op("OpenDoorProccess", &D::OpenDoorProccess);
    t.Op("PlayerWalk", &D::PlayerWalk);
    t.Op("CloseDoor", &D::CloseDoor);
}

}  // namespace kinday
