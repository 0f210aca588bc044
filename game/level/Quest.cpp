#include "game/level/Quest.h"

namespace kinday {

KD_REGISTER(Quest) { t.Field("LevelStatements", &Quest::LevelStatements); }

}  // namespace kinday
