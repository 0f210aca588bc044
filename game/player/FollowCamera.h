// What the opening swing, the follow camera and the talk arcs share: the pitch limit rule, the drag
// orbit, the placement behind the player, and keeping the camera's view of its subject clear: the
// camera's sphere stops in front of the first solid thing on the line from the subject (so it never
// stands inside a collider and its near plane stays out of walls), and what has no collider of its
// own (door leaves, people, small props) is hidden while it stands between them close to the camera.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

namespace kinday::follow {

// Scales the drag: degrees = axis delta × xSpeed (or ySpeed) × this, each frame.
inline constexpr float kDragScale = 0.02f;
// The camera's sphere: wide enough that the near plane's corners (0.1 m, 55 degrees, up to 21:9)
// stay out of what it stops at.
inline constexpr float kCameraRadius = 0.2f;
// How far from the camera a renderer between it and its subject is hidden.
inline constexpr float kHideRange = 1.6f;
// Pulled in to less than this share of its distance, the camera looks for room higher up.
inline constexpr float kEnoughRoom = 0.6f;
inline constexpr float kMaxLiftedPitch = 70.0f;  // degrees: the highest it rises for room
// How wide the line of sight is when looking for what stands on it.
inline constexpr float kSightRadius = 0.12f;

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

// The nearest point to `wanted` on the line from `subject` where the camera's sphere is clear of
// every solid collider (characters aside): `wanted` itself when nothing is in the way.
kd::Vec3 ClearPoint(kd::Vec3 subject, kd::Vec3 wanted);

// Hides the renderers without a solid collider of their own that stand on the line of sight from
// the camera to its subject within kHideRange of the camera, and shows each again once it is out
// of the way or the owner stops (ShowAll). Renderers under `keep` (the subject's own) are left alone.
class ClearView {
public:
    void Update(kd::Vec3 camera, kd::Vec3 subject, const kd::GameObject* keep);
    void ShowAll();
    const std::vector<kd::Ref<kd::MeshRenderer>>& Hidden() const { return hidden_; }

private:
    std::vector<kd::Ref<kd::MeshRenderer>> hidden_;
};

// Turns the camera to (pitch y, yaw x), turns the target to the camera's yaw while the joystick is
// off zero, and puts the camera behind and above the target, pulled in towards it in front of
// whatever solid stands in between; with `view`, hides what still stands close in front of it.
void Place(kd::GameObject& camera, kd::GameObject& target, const Placement& p, ClearView* view = nullptr);

}  // namespace kinday::follow
