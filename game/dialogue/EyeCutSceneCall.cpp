/*
 * Starts a blink through the level driver when an object tagged Player enters, and swaps the
 * listed objects behind the closed lids. The walking controls go off first and come back after the
 * swap unless ControlsOff is set.
 */
#include "game/dialogue/EyeCutSceneCall.h"

#include "engine/physics/Collider.h"
#include "game/level/GameManager.h"

namespace kinday {

void EyeCutSceneCall::Start() { GM = TheOne<GameManager>(); }

void EyeCutSceneCall::OnTriggerEnter(kd::Collider* other) {
    if (!other->gameObject()->CompareTag("Player")) return;
    StartCoroutine(SceneChalao());
}

kd::Routine EyeCutSceneCall::SceneChalao() {
    GM->CharacterControlsOff();
    GM->EyeBlinkCutScene(Statement, sec);
    // At 0.6 fill per second the lids need about 1.7 seconds to close, so after 2 the swap is
    // hidden.
    co_await kd::WaitForSeconds{kEyesClosed};
    Enable();
    Disable();
    if (!ControlsOff) GM->CharacterControls();
    // Comes last because this routine runs on the object being destroyed.
    kd::Destroy(gameObject());
}

void EyeCutSceneCall::Enable() { ActivateAll(EnableObj); }
void EyeCutSceneCall::Disable() { DeactivateAll(DisableObj); }

struct EyeCutSceneCallRegistration {
    static void Fields(kd::TypeBuilder<EyeCutSceneCall>& t) {
        using E = EyeCutSceneCall;
        t.Field("Statement", &E::Statement);
        t.Field("sec", &E::sec);
        t.Field("GM", &E::GM);
        t.Field("EnableObj", &E::EnableObj);
        t.Field("DisableObj", &E::DisableObj);
        t.Field("ControlsOff", &E::ControlsOff);
        t.Op("Enable", &E::Enable);
        t.Op("Disable", &E::Disable);
    }
};

KD_REGISTER(EyeCutSceneCall) { EyeCutSceneCallRegistration::Fields(t); }

}  // namespace kinday
