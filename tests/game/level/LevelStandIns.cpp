#include "game/level/LevelStandIns.h"

namespace kinday::test {

KD_REGISTER(RacerJump) {
    t.Field("run", &RacerJump::run);
    t.Op("Stop", &RacerJump::Stop);
}
KD_REGISTER(EyeCutScene) {
    t.Field("Statement", &EyeCutScene::Statement);
    t.Field("TextTime", &EyeCutScene::TextTime);
}

}  // namespace kinday::test
