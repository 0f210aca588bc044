/*
 * Registers the counter-clockwise arc and logs its unaided end; StopChat bypasses that log.
 */
#include "game/player/CameraMoveRight.h"

#include "engine/core/Log.h"

namespace kinday {

void CameraMoveRight::ArcDone() { kd::Log::Get().Info("co1"); }

KD_REGISTER(CameraMoveRight) { RegisterArc(t); }

}  // namespace kinday
