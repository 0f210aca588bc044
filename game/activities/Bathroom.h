// The bath: walking in hides this place's marker and the room's props, the eyes blink over
// "Bath Time...", and the props come back with the next place's marker.
#pragma once

#include "engine/core/Component.h"
#include "game/level/ObjectLists.h"

namespace kinday {

class GameManager;

class Bathroom : public kd::Component {
    KD_COMPONENT(Bathroom)
public:
    kd::Ref<GameManager> GM;               // found on start
    kd::Ref<kd::GameObject> ThisParticle;  // this place's marker, hidden on entry
    kd::Ref<kd::GameObject> NextParticle;  // the next place, shown at the end
    ObjectList ObjectsOnOff;               // hidden during the bath, shown again after

    static constexpr const char* kStatement = "Bath Time...";
    static constexpr float kBeforeBlink = 1.0f;
    static constexpr float kStatementSeconds = 2.0f;
    static constexpr float kAfterBlink = 6.0f;

    void Start() override;
    void OnTriggerEnter(kd::Collider* other) override;

    kd::Routine GoScene();
};

}  // namespace kinday
