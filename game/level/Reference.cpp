/*
 * Registers the single field GM, so that scene data can fill it.
 */
#include "game/level/Reference.h"

#include "game/level/GameManager.h"

namespace kinday {

KD_REGISTER(Reference) { t.Field("GM", &Reference::GM); }

}  // namespace kinday
