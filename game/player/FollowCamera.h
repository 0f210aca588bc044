// What the opening swing and the follow camera share: the pitch limit rule, the drag orbit and the
// placement behind the player, pulled in along the line of sight by "Wall" geometry.
#pragma once

#include "engine/core/GameObject.h"

namespace kinday::follow {

// Scales the drag: degrees = axis delta × xSpeed (or ySpeed) × this, each frame.
inline constexpr float kDragScale = 0.02f;
// How far in front of a wall the camera stops.
inline constexpr float kWallGap = 0.1f;
inline constexpr const char* kWallTag = "Wall";

// Below -360 add 360, then above 360 subtract 360, then clamp to [min, max].
float ClampAngle(float angle, float min, float max);

// The touch drag ("Mouse X", "Mouse Y") turns the yaw freely and the pitch within its limits.
void Drag(float& x, float& y, float xSpeed, float ySpeed, float yMinLimit, float yMaxLimit);

struct Placement {
    float x, y;               // yaw and pitch, degrees
    float targetHeight;       // aim this far above the target's origin
    float targetSide;         // sideways offset in the camera's frame
    float distance;           // behind the target
};

// Turns the camera to (pitch y, yaw x), turns the target to the camera's yaw while the joystick is
// off zero, and puts the camera behind and above the target, in front of a wall in between.
void Place(kd::GameObject& camera, kd::GameObject& target, const Placement& p);

}  // namespace kinday::follow
