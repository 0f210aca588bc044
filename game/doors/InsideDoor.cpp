/*
 * Opens on the player's entry and closes by a timed routine. Entry records the player, turns the
 * trigger off, switches the rooms and starts CloseDoor; the three closing routines share Close and
 * differ only in their wait and in whether the trigger comes back on. The room switches judge the
 * recorded Player, so he has to be set before they run.
 */
#include "game/doors/InsideDoor.h"

#include "engine/physics/BoxCollider.h"
#include "game/doors/DoorController.h"
#include "game/level/GameManager.h"

namespace kinday {

void InsideDoor::Start() { GM = TheOne<GameManager>(); }

void InsideDoor::OnTriggerEnter(kd::Collider* other) {
    if (!other->gameObject()->CompareTag("Player")) return;
    // Set before the room switches below, which ask whether the minimap follows this object.
    Player = other->gameObject();
    SetCollider(false);  // no second opening while it stands open
    DoorAnim->SetBool("openInside", true);
    EnableObjects();
    DisableObjects();
    StartCoroutine(CloseDoor());
}

void InsideDoor::SetCollider(bool on) { gameObject()->GetComponent<kd::BoxCollider>()->SetEnabled(on); }

void InsideDoor::EnableObjects() {
    if (MapFollows(*GM, Player.Get())) ActivateAll(Enables);
}

void InsideDoor::DisableObjects() {
    if (MapFollows(*GM, Player.Get())) DeactivateAll(Disables);
}

// Opening and closing are separate booleans, so both change together and "closeInside" is cleared
// once the closing state has played. For CloseDoor, the trigger returns and closing starts at 4
// seconds, and "closeInside" drops at 5. With rearm false the trigger stays as it was.
kd::Routine InsideDoor::Close(float wait, bool rearm) {
    co_await kd::WaitForSeconds{wait};
    if (rearm) SetCollider(true);
    DoorAnim->SetBool("closeInside", true);
    DoorAnim->SetBool("openInside", false);
    co_await kd::WaitForSeconds{kClosing};
    DoorAnim->SetBool("closeInside", false);
}

kd::Routine InsideDoor::CloseDoor() { return Close(kStaysOpen, true); }
kd::Routine InsideDoor::OtherCloseDoor() { return Close(kOtherStaysOpen, true); }
kd::Routine InsideDoor::TClose() { return Close(kTCloseWait, false); }

struct InsideDoorRegistration {
    static void Fields(kd::TypeBuilder<InsideDoor>& t) {
        using D = InsideDoor;
        t.Field("Enables", &D::Enables);
        t.Field("Disables", &D::Disables);
        t.Field("DoorAnim", &D::DoorAnim);
        t.Field("Player", &D::Player);
        t.Field("GM", &D::GM);
        t.Op("EnableObjects", &D::EnableObjects);
        t.Op("DisableObjects", &D::DisableObjects);
        // The registered operations are the Start wrappers, which hand the routine to
        // StartCoroutine.
        t.Op("CloseDoor", &D::StartCloseDoor);
        t.Op("OtherCloseDoor", &D::StartOtherCloseDoor);
        t.Op("TClose", &D::StartTClose);
    }
};

KD_REGISTER(InsideDoor) { InsideDoorRegistration::Fields(t); }

}  // namespace kinday
