// The look of a car's wheels: turns each wheel's pivot about its axle as the car rolls, and the
// front pivots about the upright as the car steers. The pivots are children of the car holding the
// tyre and hub meshes, so the meshes keep their own rest pose. Looks only: the car drives on its
// suspension rays whatever the wheels show.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace kd {

class CarController;

class CarWheels final : public Component {
    KD_COMPONENT(CarWheels)
public:
    Ref<GameObject> frontLeft;
    Ref<GameObject> frontRight;
    Ref<GameObject> rearLeft;
    Ref<GameObject> rearRight;
    float radius = 0.34f;  // metres; one turn covers 2 pi radius of road

    void LateUpdate() override;

    float spin() const { return spin_; }  // degrees turned about the axle so far, wrapped to [0, 360)

private:
    float spin_ = 0;
};

}  // namespace kd
