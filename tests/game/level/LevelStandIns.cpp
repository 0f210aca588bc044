/*
 * Registers RacerJump by name, so its flag and Stop are reachable through reflection.
 */
#include "game/level/LevelStandIns.h"

namespace kinday::test {

KD_REGISTER(RacerJump) {
    t.Field("run", &RacerJump::run);
    t.Op("Stop", &RacerJump::Stop);
}

}  // namespace kinday::test
