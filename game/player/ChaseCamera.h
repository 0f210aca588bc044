// The driving camera: chases the vehicle the player is in (the one the minimap follows) from behind
// and above, easing after its position and heading so bumps and turns do not jerk the view. Where a
// wall or a building stands between the vehicle and the wanted spot it comes in front of it, and it
// looks from above the vehicle's roof so it is never inside the vehicle itself.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace kinday {

class GameManager;

class ChaseCamera : public kd::Component {
    KD_COMPONENT(ChaseCamera)
public:
    float distance = 7.5f;     // behind the vehicle, metres
    float height = 3.2f;       // above the vehicle's origin
    float lookHeight = 1.2f;   // the point looked at, above the vehicle's origin
    float roofHeight = 2.2f;   // the wall check starts here, clear of the vehicle's own body
    float follow = 4.0f;       // how fast the position eases after the wanted one, 1/s
    float turn = 3.0f;         // how fast the heading eases after the vehicle's, 1/s
    float wallMargin = 0.4f;   // kept between the camera and whatever it came in front of

    void Start() override;
    void OnEnable() override;
    void LateUpdate() override;

    // Puts the camera where it wants to be at once (on enabling and when the vehicle changes).
    void Snap();

private:
    kd::GameObject* Vehicle() const;
    // Where the camera wants to be for the heading `yaw`; `blocked` says whether something in the
    // way brought it in.
    kd::Vec3 Wanted(const kd::GameObject& vehicle, float yaw, bool* blocked = nullptr) const;

    kd::Ref<GameManager> GM;
    kd::Handle chased_;
    float yaw_ = 0;  // degrees, the heading the camera looks along
};

}  // namespace kinday
