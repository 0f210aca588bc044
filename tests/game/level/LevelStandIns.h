// Test-side versions of components that other parts of the game supply and that have not landed yet
// (racers), registered under the names and fields the level flow
// reaches them by. Each records what was done to it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace kinday::test {

class RacerJump : public kd::Component {
    KD_COMPONENT(RacerJump)
public:
    bool run = true;
    void Stop() { run = false; }
};

}  // namespace kinday::test
