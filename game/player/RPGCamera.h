// The follow camera: orbits the player under the touch drag, turns the player to its heading while
// the joystick is touched, and slides in front of "Wall" geometry between the player and itself.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "game/player/FollowCamera.h"

namespace kinday {

class RPGCamera : public kd::Component {
    KD_COMPONENT(RPGCamera)
public:
    kd::Ref<kd::GameObject> target;  // the followed character (set by the level driver)
    float targetHeight = 1.2f;       // aim this far above the target's origin
    float targetSide = -0.15f;       // sideways offset in the camera's frame (negative: left)
    float distance = 4;              // distance behind the target
    float maxDistance = 6;           // kept for the scene data; nothing reads them
    float minDistance = 1;
    float xSpeed = 250;              // yaw sensitivity to the horizontal drag
    float ySpeed = 120;              // pitch sensitivity to the vertical drag
    float yMinLimit = -10;           // lowest pitch, degrees
    float yMaxLimit = 70;            // highest pitch, degrees
    float zoomRate = 80;             // kept for the scene data; nothing reads them
    float rotationDampening = 3;
    float x = 0;                     // yaw, degrees, never wrapped (LevelRotation[Level] on creation)
    float y = 0;                     // pitch, degrees, within the limits
    std::vector<float> LevelRotation;  // starting yaw per level index
    kd::Ref<kd::Component> GM;         // the level driver, found on creation
    float val = 0;                     // set to 80 on creation; nothing reads it

    static constexpr float kVal = 80;

    // Below -360 add 360, then above 360 subtract 360, then clamp to [min, max].
    static float ClampAngle(float angle, float min, float max);

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override { view_.ShowAll(); }

private:
    follow::ClearView view_;
};

}  // namespace kinday
