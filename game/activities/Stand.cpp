/*
 * One timed sequence, begun on start, plays the standing-up state, then enables the player's mover
 * and destroys its own object.
 */
#include "game/activities/Stand.h"

#include "game/player/PlayerMove.h"

namespace kinday {

void Stand::Start() { StartCoroutine(StandUp()); }

kd::Routine Stand::StandUp() {
    co_await kd::WaitForSeconds{delay};
    Player->Play("Stand");
    co_await kd::WaitForSeconds{kStandTime};
    // With a delay of 2, the mover returns at 3 s, after the animation's second.
    Player->gameObject()->GetComponent<PlayerMove>()->SetEnabled(true);
    kd::Destroy(gameObject());
}

struct StandRegistration {
    static void Fields(kd::TypeBuilder<Stand>& t) {
        t.Field("Player", &Stand::Player);
        t.Field("delay", &Stand::delay);
    }
};

KD_REGISTER(Stand) { StandRegistration::Fields(t); }

}  // namespace kinday
