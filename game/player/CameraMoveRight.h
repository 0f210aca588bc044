// The arc camera that circles counter-clockwise seen from above: the camera travels towards its right.
#pragma once

#include "game/player/CameraArc.h"

namespace kinday {

class CameraMoveRight : public CameraArc {
    KD_COMPONENT(CameraMoveRight)
protected:
    float Turn() const override { return -1; }
    void ArcDone() override;
};

}  // namespace kinday
