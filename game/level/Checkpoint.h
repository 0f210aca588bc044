// A place of the level's chain: while active its hint is the objective; when the player reaches it
// it switches its lists, disappears and brings up the next place (or hands it to the car, to appear
// once the player drives).
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "game/level/ObjectLists.h"

namespace kinday {

class GameManager;

class Checkpoint : public kd::Component {
    KD_COMPONENT(Checkpoint)
public:
    std::string Info;                        // objective hint; empty leaves the line unchanged
    kd::Ref<kd::GameObject> nextCheckpoint;  // the next place, inactive until this one is reached
    bool NoPoint = false;                    // hand the next place to the car instead of showing it
    kd::Ref<GameManager> GM;                 // the level driver, found on start
    ObjectList EnableObject;                 // activated on arrival
    ObjectList DisableObject;                // then deactivated

    void Start() override;
    void OnTriggerEnter(kd::Collider* other) override;
    void Enables();
    void Disables();
};

// Writes a non-empty objective hint into the driver's objective line.
void ShowHint(GameManager& gm, const std::string& info);

}  // namespace kinday
