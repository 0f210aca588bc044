/*
 * Holds the yaw and pitch of the follow camera and leaves the geometry to the follow helpers.
 * Awake takes the starting yaw for the level, Update feeds the drag into both angles, and
 * LateUpdate places the camera from them, after the frame's Update calls have moved the target.
 */
#include "game/player/RPGCamera.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/Driver.h"
#include "game/player/FollowCamera.h"

namespace kinday {

float RPGCamera::ClampAngle(float angle, float min, float max) { return follow::ClampAngle(angle, min, max); }

// Runs when the camera object first becomes active, even with this component still disabled, so
// the yaw is ready for the hand-over from the opening swing.
void RPGCamera::Awake() {
    val = kVal;
    GM = FindDriver();
    // LevelRotation needs an entry for every level index in use, because at() throws when the
    // index is out of range.
    x = LevelRotation.at(DriverLevel(GM.Get()));
    y = 0;
    // Keeps physics from turning a camera that has a rigid body, as its rotation is set from the
    // angles here.
    if (auto body = gameObject()->GetComponent<kd::Rigidbody>()) body->freezeRotation = true;
}

void RPGCamera::Update() { follow::Drag(x, y, xSpeed, ySpeed, yMinLimit, yMaxLimit); }

void RPGCamera::LateUpdate() { follow::Place(*gameObject(), *target, {x, y, targetHeight, targetSide, distance}, &view_); }

KD_REGISTER(RPGCamera) {
    t.Field("target", &RPGCamera::target);
    t.Field("targetHeight", &RPGCamera::targetHeight);
    t.Field("targetSide", &RPGCamera::targetSide);
    t.Field("distance", &RPGCamera::distance);
    t.Field("maxDistance", &RPGCamera::maxDistance);
    t.Field("minDistance", &RPGCamera::minDistance);
    t.Field("xSpeed", &RPGCamera::xSpeed);
    t.Field("ySpeed", &RPGCamera::ySpeed);
    t.Field("yMinLimit", &RPGCamera::yMinLimit);
    t.Field("yMaxLimit", &RPGCamera::yMaxLimit);
    t.Field("zoomRate", &RPGCamera::zoomRate);
    t.Field("rotationDampening", &RPGCamera::rotationDampening);
    t.Field("x", &RPGCamera::x);
    t.Field("y", &RPGCamera::y);
    t.Field("LevelRotation", &RPGCamera::LevelRotation);
    t.Field("GM", &RPGCamera::GM);
    t.Field("val", &RPGCamera::val);
}

}  // namespace kinday
