/*
 * Slides its object a little each frame until a timer set on start raises the stop flag. Speed is
 * the timer's delay, so at one metre a second a value of 1.5 moves the chair about 1.5 metres.
 */
#include "game/activities/ChairBack.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace kinday {

// The method is named by a string, so renaming ChairStop means changing this too.
void ChairBack::Start() { Invoke("ChairStop", speed); }

void ChairBack::Update() {
    if (stop) return;
    kd::GameObject& chair = *gameObject();
    kd::Vec3 direction;
    if (forward) direction = chair.Forward();
    else if (back) direction = chair.Forward() * -1.0f;  // backwards, not up: a chair slides, it does not rise
    else if (right) direction = chair.Right();
    else if (left) direction = chair.Right() * -1.0f;
    else return;
    // Scaling by the frame time keeps the pace independent of the frame rate.
    chair.SetPosition(chair.Position() + direction * kd::Time::deltaTime());
}

void ChairBack::ChairStop() { stop = true; }

struct ChairBackRegistration {
    static void Fields(kd::TypeBuilder<ChairBack>& t) {
        using C = ChairBack;
        t.Field("stop", &C::stop);
        t.Field("forward", &C::forward);
        t.Field("back", &C::back);
        t.Field("left", &C::left);
        t.Field("right", &C::right);
        t.Field("speed", &C::speed);
        t.Op("ChairStop", &C::ChairStop);
    }
};

KD_REGISTER(ChairBack) { ChairBackRegistration::Fields(t); }

}  // namespace kinday
