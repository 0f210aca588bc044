// The sun and the scene-wide look: ambient light, sky gradient and fog.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace kd {

// A directional light shining along its object's forward axis. The first active one lights the scene.
class Light : public Component {
    KD_COMPONENT(Light)
public:
    Color color{1.0f, 0.96f, 0.88f, 1};
    float intensity = 0.7f;   // multiplies color; 0 switches the sun off
    bool shadows = true;      // casts a shadow map
};

// Scene-wide lighting and atmosphere; the first active one applies, built-in defaults without one.
class RenderSettings : public Component {
    KD_COMPONENT(RenderSettings)
public:
    Color ambientColor{0.40f, 0.42f, 0.47f, 1};
    Color skyTopColor{0.36f, 0.60f, 0.92f, 1};
    Color skyHorizonColor{0.78f, 0.88f, 0.97f, 1};
    Color groundColor{0.66f, 0.74f, 0.78f, 1};  // sky below the horizon
    bool fog = true;
    Color fogColor{0.78f, 0.88f, 0.97f, 1};
    float fogStartDistance = 30;   // metres from the camera where fog begins
    float fogEndDistance = 120;    // metres where it is total
    float shadowDistance = 40;     // metres in front of the camera that sun shadows cover
};

}  // namespace kd
