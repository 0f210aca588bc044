// MinimapMarker: shows its object on the minimap as a coloured icon. Shown while the component is
// enabled and its object active.
#pragma once

#include "engine/core/Component.h"

namespace kd {

class MinimapMarker final : public Component {
    KD_COMPONENT(MinimapMarker)
public:
    Color color{1, 1, 1, 1};   // the icon's colour
    bool clampToEdge = false;  // beyond the map's radius: pinned to the rim (true) or hidden (false)
};

}  // namespace kd
