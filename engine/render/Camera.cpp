/*
 * Supplies a camera's matrices and projects world points to the screen, all computed on demand
 * from the object's current pose and the public fields. Nothing is cached, so a changed field or a
 * moved object counts from the next call.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace kd {

// The numbers must match the enumerators' order in CameraClear.
KD_REGISTER_ENUM(CameraClear, {"Sky", 0}, {"SolidColor", 1});

KD_REGISTER(Camera) {
    t.Field("fieldOfView", &Camera::fieldOfView);
    t.Field("nearClipPlane", &Camera::nearClipPlane);
    t.Field("farClipPlane", &Camera::farClipPlane);
    t.Field("clearColor", &Camera::clearColor);
    t.Field("clearFlags", &Camera::clearFlags);
    t.Field("depth", &Camera::depth);
}

void Camera::OnEnable() {
    // One counter serves all cameras and is incremented before use, so 0 means never enabled.
    static uint64_t counter = 0;
    enableOrder_ = ++counter;
}

Mat4 Camera::ViewMatrix() const {
    const GameObject* o = gameObject();
    Vec3 eye = o->Position();
    return Mat4::LookAt(eye, eye + o->Forward(), o->Up());
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
    const float zNear = std::max(nearClipPlane, 0.001f);
    // Keeps the depth range from collapsing: near 0.3 with far 0.1 gives a far plane at 0.31.
    const float zFar = std::max(farClipPlane, zNear + 0.01f);
    return Mat4::Perspective(Mathf::Clamp(fieldOfView, 1.0f, 179.0f), aspect > 0 ? aspect : 1.0f, zNear, zFar);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world, float width, float height) const {
    Vec3 view = ViewMatrix().TransformPoint(world);
    Vec4 clip = ProjectionMatrix(height > 0 ? width / height : 1.0f) * Vec4{view.x, view.y, view.z, 1};
    const float w = clip.w != 0 ? clip.w : 1e-6f;
    // View space looks down negative z, so a point 5 m ahead has view.z = -5 and returns z = 5.
    // Clip y of +1 maps to row 0, the top. Behind the camera x and y come out mirrored, so check z
    // before using them.
    return {(clip.x / w * 0.5f + 0.5f) * width, (0.5f - clip.y / w * 0.5f) * height, -view.z};
}

}  // namespace kd
