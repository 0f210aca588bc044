/*
 * Registers the fields derived graphics share; tint_ stays unregistered runtime state.
 */
#include "engine/ui/Graphic.h"

namespace kd {

KD_REGISTER(Graphic) {
    t.Field("color", &Graphic::color);
    t.Field("raycastTarget", &Graphic::raycastTarget);
}

}  // namespace kd
