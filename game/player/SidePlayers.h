// Where the family lie in bed and sit in the car: seat references for the scene to place figures at.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace kinday {

class SidePlayers : public kd::Component {
    KD_COMPONENT(SidePlayers)
public:
    kd::Ref<kd::GameObject> BedMother;
    kd::Ref<kd::GameObject> BedFather;
    kd::Ref<kd::GameObject> BedSon;
    kd::Ref<kd::GameObject> BedDaughter;
    kd::Ref<kd::GameObject> CarMother;
    kd::Ref<kd::GameObject> CarFather;
    kd::Ref<kd::GameObject> CarSon;
    kd::Ref<kd::GameObject> CarDaughter;
};

}  // namespace kinday
