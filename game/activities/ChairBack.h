// A chair that slides along one of its own axes for a fixed time once enabled, at one metre a
// second: the seats enable it so the chair makes room before the sitter is placed.
#pragma once

#include "engine/core/Component.h"

namespace kinday {

class ChairBack : public kd::Component {
    KD_COMPONENT(ChairBack)
public:
    bool forward = false;  // the first flag set, in the order forward, back, right, left, is the direction
    bool back = false;
    bool left = false;
    bool right = false;
    float speed = 0;       // seconds the chair moves (a duration, whatever the name says)

    void Start() override;
    void Update() override;
    void ChairStop();

private:
    friend struct ChairBackRegistration;
    bool stop = false;  // the motion has ended
};

}  // namespace kinday
