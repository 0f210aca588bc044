/*
 * Each entry of a collider tagged DogWalk sets the dog's next destination and plays the idle clip;
 * a coroutine fades to the run clip two seconds later.
 */
#include "game/characters/DogWalk.h"

#include "engine/anim/Animation.h"
#include "engine/physics/Collider.h"
#include "game/characters/NavMeshTest.h"
#include "game/level/ClipState.h"

namespace kinday {

void DogWalk::OnTriggerEnter(kd::Collider* other) {
    if (!other->gameObject()->CompareTag("DogWalk")) return;
    Dog->GetComponent<kd::Animation>()->CrossFade(StateName(idle), kFadeSeconds);
    // With 3 places the index goes 0, 1, 2, 0. The cast to int matters for an empty list: the
    // unsigned size minus 1 would wrap round to a huge number.
    i = i < static_cast<int>(WalkPlaces.size()) - 1 ? i + 1 : 0;
    Dog->GetComponent<NavMeshTest>()->Destination = At(WalkPlaces, i, "DogWalk.WalkPlaces").Get();
    StartCoroutine(WalkNext());
}

kd::Routine DogWalk::WalkNext() {
    co_await kd::WaitForSeconds{kRestSeconds};
    Dog->GetComponent<kd::Animation>()->CrossFade(StateName(run), kFadeSeconds);
}

struct DogWalkRegistration {
    static void Fields(kd::TypeBuilder<DogWalk>& t) {
        t.Field("Dog", &DogWalk::Dog);
        t.Field("WalkPlaces", &DogWalk::WalkPlaces);
        t.Field("idle", &DogWalk::idle);
        t.Field("run", &DogWalk::run);
        t.Field("i", &DogWalk::i);
    }
};

KD_REGISTER(DogWalk) { DogWalkRegistration::Fields(t); }

}  // namespace kinday
