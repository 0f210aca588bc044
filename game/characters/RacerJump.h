// A race opponent: stands until the start, then runs straight ahead along its own forward axis until
// the finish stops it.
#pragma once

#include "engine/core/Component.h"

namespace kinday {

class RacerJump : public kd::Component {
    KD_COMPONENT(RacerJump)
public:
    bool run = false;  // the racer is running

    static constexpr float kStandingSpeed = 0.8f;  // the state machine's playback speed, set on start

    void Start() override;
    void Update() override;
    void RaceStarted();
    void Stop();

private:
    friend struct RacerJumpRegistration;
    float speed = 0;  // metres a second, from the scene data
};

}  // namespace kinday
