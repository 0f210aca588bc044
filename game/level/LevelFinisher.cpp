/*
 * Decides how a level ends from the first player or rival to enter its trigger. A player's arrival
 * hands over to the WinLevel routine, which switches the object lists and reports success through
 * GM; a rival's arrival reports failure at once. Both paths end by destroying the finisher's
 * object. GM is looked up in Start and used by everything after it.
 */
#include "game/level/LevelFinisher.h"

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/level/Checkpoint.h"
#include "game/level/GameManager.h"
#include "game/level/LevelRules.h"
#include "game/characters/RacerJump.h"
#include "game/level/ClipState.h"

namespace kinday {

void LevelFinisher::Start() {
    GM = TheOne<GameManager>();
    ShowHint(*GM, Info);
}

void LevelFinisher::OnTriggerEnter(kd::Collider* other) {
    kd::GameObject& arriving = *other->gameObject();
    // The finisher stays while its success routine runs; a rival (or the player again) arriving in
    // that time must not announce a second outcome on top of the first.
    if (reached_ || !(arriving.CompareTag("Player") || arriving.CompareTag("OtherPlayers"))) return;
    reached_ = true;
    if (arriving.CompareTag("Player")) {
        if (CarFinish) {
            GM->Car->GetComponent<kd::Rigidbody>()->drag = kCarBrakeDrag;
            GM->VehicleCanvas->SetEnabled(false);
        }
        GM->GuiOff();
        // Only the rotation is taken from Position; the player stays where they arrived.
        if (Position) arriving.SetRotation(Position->Rotation());
        if (!Anim.Empty()) PlayClipState(*arriving.GetComponent<kd::Animator>(), Anim);
        StopRacersOnARaceLevel();
        StartCoroutine(WinLevel());
    }
    if (arriving.CompareTag("OtherPlayers")) {
        // Started on the driver: this finisher is gone at the end of the frame, its routines with it.
        GM->failLevel();
        StopRacersOnARaceLevel();
        kd::Destroy(gameObject());
    }
}

// Goes by the level's row: 20 is the one row with stopsRacers set, so level 19 returns here, as
// does level 30, which has no row.
void LevelFinisher::StopRacersOnARaceLevel() {
    const LevelRule* rule = RuleOf(GM->Level);
    if (!rule || !rule->stopsRacers) return;
    for (const auto& racer : Racers) racer->GetComponent<RacerJump>()->Stop();
}

// With useFade and a WinDelay of 2, the lists switch 1 second after arrival and success is
// announced at 3 seconds; without the fade, at 0 and 2. The destroy comes last because the routine
// runs on this object and would end with it.
kd::Routine LevelFinisher::WinLevel() {
    if (useFade) {
        GM->ImageFade();
        co_await kd::WaitForSeconds{1.0f};
    }
    Enable();
    // Runs second, so an object in both lists ends inactive.
    Disable();
    co_await kd::WaitForSeconds{WinDelay};
    GM->LevelComplete();
    kd::Destroy(gameObject());
}

void LevelFinisher::Enable() { ActivateAll(EnableObjects); }

void LevelFinisher::Disable() { DeactivateAll(DisableObject); }

// A friend of the class, so it can register the private Position and Anim.
struct LevelFinisherRegistration {
    static void Fields(kd::TypeBuilder<LevelFinisher>& t) {
        using F = LevelFinisher;
        t.Field("Info", &F::Info);
        t.Field("WinDelay", &F::WinDelay);
        t.Field("GM", &F::GM);
        t.Field("CarFinish", &F::CarFinish);
        t.Field("EnableObjects", &F::EnableObjects);
        t.Field("DisableObject", &F::DisableObject);
        t.Field("useFade", &F::useFade);
        t.Field("Position", &F::Position);
        t.Field("Anim", &F::Anim);
        t.Field("Racers", &F::Racers);
        t.Op("Enable", &F::Enable);
        t.Op("Disable", &F::Disable);
    }
};

KD_REGISTER(LevelFinisher) { LevelFinisherRegistration::Fields(t); }

}  // namespace kinday
