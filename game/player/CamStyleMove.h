// The opening swing of a level: the camera starts at a per-level yaw and turns, slowing down,
// towards a second one; when the swing has run out it hands the camera to RPGCamera.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "game/player/FollowCamera.h"

namespace kinday {

class CamStyleMove : public kd::Component {
    KD_COMPONENT(CamStyleMove)
public:
    // One level's swing. Both are yaw angles, whatever their names say.
    struct CamMoves {
        float InitialSpeed = 0;  // the yaw the swing starts at, degrees
        float FinalSpeed = 0;    // the yaw the swing turns towards, degrees
    };

    kd::Ref<kd::GameObject> target;  // the followed character
    float targetHeight = 1.2f;       // aim this far above the target's origin
    float targetSide = -0.15f;       // sideways offset in the camera's frame (negative: left)
    float distance = 4;              // distance behind the target
    float maxDistance = 6;           // kept for the scene data; nothing reads them
    float minDistance = 1;
    float xSpeed = 250;              // yaw sensitivity to the horizontal drag
    float ySpeed = 120;              // pitch sensitivity to the vertical drag
    float x = 0;                     // yaw, degrees (CM[Level].InitialSpeed on creation)
    float y = 0;                     // pitch, degrees, within the limits
    float yMinLimit = -10;           // lowest pitch, degrees
    float yMaxLimit = 70;            // highest pitch, degrees
    kd::Ref<kd::Component> GM;       // the level driver, found on creation
    float CamMoveSpeed = kStartSpeed;  // angular speed of the swing, degrees per second
    float CamStopSpeed = 0;            // its deceleration, degrees per second squared
    std::vector<CamMoves> CM;          // the swing per level index

    static constexpr float kStartSpeed = 80;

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
