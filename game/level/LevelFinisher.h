// The end of a level's chain: the player reaching it wins the level (after an optional fade and
// `WinDelay`); a rival reaching it first loses the level, and the finisher disappears.
#pragma once

#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"
#include "game/level/ObjectLists.h"

namespace kinday {

class GameManager;

class LevelFinisher : public kd::Component {
    KD_COMPONENT(LevelFinisher)
public:
    std::string Info;          // objective hint; empty leaves the line unchanged
    float WinDelay = 0;        // seconds between switching the lists and announcing success
    kd::Ref<GameManager> GM;   // the level driver, found on start
    bool CarFinish = false;    // finished in the car: brake it and take the driving controls away
    ObjectList EnableObjects;  // activated when the success routine runs
    ObjectList DisableObject;  // then deactivated
    bool useFade = false;      // fade the screen out and in before switching the lists
    ObjectList Racers;         // the race opponents, each with a RacerJump

    static constexpr float kCarBrakeDrag = 6.0f;

    void Start() override;
    void OnTriggerEnter(kd::Collider* other) override;
    void Enable();
    void Disable();
    kd::Routine WinLevel();

private:
    friend struct LevelFinisherRegistration;
    void StopRacersOnARaceLevel();

    kd::Ref<kd::GameObject> Position;   // optional: the rotation the arriving player is turned to
    kd::Asset<kd::AnimationClip> Anim;  // optional: its name is the state the arriving player plays
    bool reached_ = false;              // the first arrival decides the outcome
};

}  // namespace kinday
