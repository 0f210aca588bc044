// The start of the race: the Go control takes the start barrier and the "Ready?" sign away and sets
// every opponent running.
#pragma once

#include "engine/core/Component.h"
#include "game/level/ObjectLists.h"

namespace kinday {

class GameManager;

class RaceStarter : public kd::Component {
    KD_COMPONENT(RaceStarter)
public:
    ObjectList Opponents;                // each with a RacerJump
    kd::Ref<GameManager> GM;             // the level driver, found on start
    kd::Ref<kd::GameObject> StartLine;   // the start barrier

    void Start() override;
    void LetsRun();

private:
    friend struct RaceStarterRegistration;
    bool started_ = false;
};

}  // namespace kinday
