/*
 * Exposes the clockwise arc through the registration shared by both arcs.
 */
#include "game/player/CameraMoveLeft.h"

namespace kinday {

KD_REGISTER(CameraMoveLeft) { RegisterArc(t); }

}  // namespace kinday
