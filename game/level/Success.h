// The success camera: placed near the level's target when it is first switched on, then circling
// it until the panel stops time.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "game/level/ObjectLists.h"

namespace kinday {

class GameManager;

class Success : public kd::Component {
    KD_COMPONENT(Success)
public:
    kd::Ref<GameManager> GM;  // the level driver
    ObjectList Target;        // the point circled, one per level index

    static constexpr float kDegreesPerSecond = 40.0f;

    void Start() override;
    void Update() override;
};

}  // namespace kinday
