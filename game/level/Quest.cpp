/*
 * Registers the instruction texts, asking for at least one per row of the level table, so 30 for
 * levels 0 to 29.
 */
#include "game/level/Quest.h"

#include "game/level/LevelRules.h"

namespace kinday {

KD_REGISTER(Quest) {
    t.Field("LevelStatements", &Quest::LevelStatements).AtLeast(static_cast<size_t>(LevelCount()), "one statement per level");
}

}  // namespace kinday
