// A holder of per-family-member position markers, one record per arrangement; it carries scene data
// only and nothing reads it.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace kinday {

class GameManager;

class OtherPositions : public kd::Component {
    KD_COMPONENT(OtherPositions)
public:
    struct OtherPos {
        kd::Ref<kd::GameObject> SonPosition;
        kd::Ref<kd::GameObject> DaughterPosition;
        kd::Ref<kd::GameObject> MomPosition;
        kd::Ref<kd::GameObject> DadPosition;
    };

    std::vector<OtherPos> otherPositions;
    kd::Ref<GameManager> GM;  // found on start
    bool AssignPositions = false;

    void Start() override;
};

}  // namespace kinday
