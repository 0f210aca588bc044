/*
 * Registers the fields of the sun and the scene-wide look under their member names. Both
 * components are plain data with no behaviour here, and their defaults live in the header. A new
 * member needs its own line to be registered.
 */
#include "engine/render/Light.h"

namespace kd {

KD_REGISTER(Light) {
    t.Field("color", &Light::color);
    t.Field("intensity", &Light::intensity);
    t.Field("shadows", &Light::shadows);
}

KD_REGISTER(RenderSettings) {
    t.Field("ambientColor", &RenderSettings::ambientColor);
    t.Field("skyTopColor", &RenderSettings::skyTopColor);
    t.Field("skyHorizonColor", &RenderSettings::skyHorizonColor);
    t.Field("groundColor", &RenderSettings::groundColor);
    t.Field("fog", &RenderSettings::fog);
    t.Field("fogColor", &RenderSettings::fogColor);
    t.Field("fogStartDistance", &RenderSettings::fogStartDistance);
    t.Field("fogEndDistance", &RenderSettings::fogEndDistance);
    t.Field("shadowDistance", &RenderSettings::shadowDistance);
}

}  // namespace kd
