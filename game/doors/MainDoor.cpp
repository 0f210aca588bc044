/*
 * Drives one door from a trigger volume. Entry concerns the player alone and switches the rooms;
 * staying and leaving concern whatever OpensDoors accepts and set the "open" boolean.
 */
#include "game/doors/MainDoor.h"

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "game/doors/DoorController.h"

namespace kinday {

void MainDoor::OnTriggerEnter(kd::Collider* other) {
    if (other->gameObject()->CompareTag("Player")) ApplyLists(EnableObject, DisableObject);
}

void MainDoor::OnTriggerStay(kd::Collider* other) {
    // Set on every stay call, not just on entry: when one of two characters leaves, the exit
    // clears "open" and the next stay call of the other sets it again.
    if (OpensDoors(*other->gameObject())) HouseDoor->GetComponent<kd::Animator>()->SetBool("open", true);
}

void MainDoor::OnTriggerExit(kd::Collider* other) {
    if (OpensDoors(*other->gameObject())) HouseDoor->GetComponent<kd::Animator>()->SetBool("open", false);
}

KD_REGISTER(MainDoor) {
    t.Field("HouseDoor", &MainDoor::HouseDoor);
    t.Field("EnableObject", &MainDoor::EnableObject);
    t.Field("DisableObject", &MainDoor::DisableObject);
}

}  // namespace kinday
