#include "game/characters/PickPeople.h"

namespace kinday {

KD_REGISTER(PickPeople) {}

}  // namespace kinday
