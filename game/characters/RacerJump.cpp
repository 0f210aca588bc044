/*
 * Moves a racer frame by frame while run is set; RaceStarted and Stop flip that flag and play the
 * matching animation state.
 */
#include "game/characters/RacerJump.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"

namespace kinday {

void RacerJump::Start() { gameObject()->GetComponent<kd::Animator>()->speed = kStandingSpeed; }

void RacerJump::Update() {
    // Scaled by frame time to keep the pace independent of frame rate: at speed 5, a 0.02 s frame
    // moves the racer 0.1 m.
    if (run) gameObject()->Translate(kd::Vec3::Forward() * (speed * kd::Time::deltaTime()), kd::Space::Self);
}

void RacerJump::RaceStarted() {
    run = true;
    gameObject()->GetComponent<kd::Animator>()->Play("run_fwd");
}

void RacerJump::Stop() {
    run = false;
    gameObject()->GetComponent<kd::Animator>()->Play("Idle");
}

struct RacerJumpRegistration {
    static void Fields(kd::TypeBuilder<RacerJump>& t) {
        t.Field("run", &RacerJump::run);
        t.Field("speed", &RacerJump::speed);
        t.Op("RaceStarted", &RacerJump::RaceStarted);
        t.Op("Stop", &RacerJump::Stop);
    }
};

KD_REGISTER(RacerJump) { RacerJumpRegistration::Fields(t); }

}  // namespace kinday
