#include "game/characters/Dancers.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "game/level/ObjectLists.h"
#include "game/level/ClipState.h"

namespace kinday {

void Dancers::Start() { Invoke("ChangeDacne", kChangeSeconds); }

void Dancers::ChangeDacne() {
    // An empty list is an authoring fault here, logged once: the next change is never scheduled.
    const int pick = kd::Random::Range(0, std::max<int>(1, static_cast<int>(Anims.size())));
    PlayClipState(*gameObject()->GetComponent<kd::Animator>(), At(Anims, pick, "Dancers.Anims"));
    Invoke("ChangeDacne", kChangeSeconds);
}

KD_REGISTER(Dancers) {
    t.Field("Anims", &Dancers::Anims);
    t.Op("ChangeDacne", &Dancers::ChangeDacne);
}

}  // namespace kinday
