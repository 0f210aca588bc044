#include "game/level/LevelStandIns.h"

namespace kinday::test {

KD_REGISTER(EyeCutScene) {
    t.Field("Statement", &EyeCutScene::Statement);
    t.Field("TextTime", &EyeCutScene::TextTime);
}

}  // namespace kinday::test
