// The arc camera that circles clockwise seen from above: the camera travels towards its left.
#pragma once

#include "game/player/CameraArc.h"

namespace kinday {

class CameraMoveLeft : public CameraArc {
    KD_COMPONENT(CameraMoveLeft)
protected:
    float Turn() const override { return 1; }
};

}  // namespace kinday
