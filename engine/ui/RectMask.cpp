#include "engine/ui/RectMask.h"

namespace kd {

KD_REGISTER(RectMask) {}

}  // namespace kd
