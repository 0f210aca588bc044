// A camera on a scene object: looks along the object's forward axis from its position.
//
// Of all active, enabled cameras the one with the highest depth draws the frame; among equal depths
// the one enabled most recently wins, so a camera switched on by gameplay takes over at once.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace kd {

enum class CameraClear { Sky, SolidColor };

class Camera : public Component {
    KD_COMPONENT(Camera)
public:
    float fieldOfView = 60;           // vertical, degrees (clamped to 1..179 when drawing)
    float nearClipPlane = 0.3f;       // metres, > 0
    float farClipPlane = 1000;        // metres, > near
    Color clearColor{0.19f, 0.30f, 0.47f, 1};  // background when clearFlags is SolidColor
    CameraClear clearFlags = CameraClear::Sky; // Sky: the scene's sky gradient
    float depth = 0;                  // higher draws; see the note above

    // World to the right-handed GL view space (Mat4::LookAt's convention).
    Mat4 ViewMatrix() const;
    // GL clip space for a view of `aspect` = width / height.
    Mat4 ProjectionMatrix(float aspect) const;
    // A world point in screen pixels of a width x height view (origin top-left) with z the
    // distance in front of the camera in metres; z <= 0 means behind the camera.
    Vec3 WorldToScreenPoint(Vec3 world, float width, float height) const;

    void OnEnable() override;
    // Bumped on every enable; breaks depth ties in favour of the latest.
    uint64_t EnableOrder() const { return enableOrder_; }

private:
    uint64_t enableOrder_ = 0;
};

}  // namespace kd
