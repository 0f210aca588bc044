// The drop-off at school: the arriving vehicle brakes for a second, then the next marker shows. The
// driving controls stay on throughout. It works once.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace kinday {

class GameManager;

class DropSchool : public kd::Component {
    KD_COMPONENT(DropSchool)
public:
    kd::Ref<kd::GameObject> temp;          // the vehicle that arrived
    kd::Ref<kd::GameObject> nextParticle;  // the next marker, shown when the stop is done
    kd::Ref<kd::GameObject> Destination;   // kept for the scene data
    kd::Ref<GameManager> GM;               // the level driver, found on start
    // Kept for the scene data: where each of the family would step out, and who does.
    kd::Ref<kd::GameObject> FatherPositionOut;
    kd::Ref<kd::GameObject> SonPositionOut;
    kd::Ref<kd::GameObject> DaghterPositionOut;
    kd::Ref<kd::GameObject> MotherPositionOut;
    bool SonOut = false;
    bool DaughterOut = false;
    bool FatherOut = false;
    bool MotherOut = false;

    static constexpr float kBrakeDrag = 5.0f;
    static constexpr float kRideDrag = 0.05f;
    static constexpr float kStopSeconds = 1.0f;

    void Start() override;
    void OnTriggerEnter(kd::Collider* other) override;
    kd::Routine DropKids();
};

}  // namespace kinday
