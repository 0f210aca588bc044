/*
 * Registers a minimap marker's colour and edge clamping as named fields.
 */
#include "engine/minimap/MinimapMarker.h"

namespace kd {

KD_REGISTER(MinimapMarker) {
    t.Field("color", &MinimapMarker::color);
    t.Field("clampToEdge", &MinimapMarker::clampToEdge);
}

}  // namespace kd
