#include "game/player/CameraLerp.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/player/RPGCamera.h"

namespace kinday {

void CameraLerp::Start() {
    temp = gameObject()->Position();
    tempRot = gameObject()->Rotation();
    Move = true;
    waiting_ = StartCoroutine(StopAfterWait());
}

void CameraLerp::Update() {
    if (!Move) return;
    // Each frame covers this share of the remaining way: smooth, never past the pose. A time of 0
    // (or below) jumps, and must not divide a paused frame's 0 by 0.
    const float share = time > 0 ? kd::Mathf::Clamp01(kd::Time::deltaTime() / time) : 1.0f;
    kd::GameObject& camera = *gameObject();
    camera.SetPosition(kd::Vec3::Lerp(camera.Position(), Pos->Position(), share));
    camera.SetRotation(kd::Quat::Lerp(camera.Rotation(), Pos->Rotation(), share));
}

void CameraLerp::CameraComeBack() {
    Pos->SetPositionAndRotation(temp, tempRot);
    Move = true;
    // The outward timer would otherwise stop the glide back half way.
    StopCoroutine(waiting_);
    StartCoroutine(StopAfterChat());
}

kd::Routine CameraLerp::StopAfterWait() {
    gameObject()->GetComponent<RPGCamera>()->SetEnabled(false);
    co_await kd::WaitForSeconds{time + kHoldExtra};
    Move = false;
}

kd::Routine CameraLerp::StopAfterChat() {
    co_await kd::WaitForSeconds{time + kHoldExtra};
    gameObject()->GetComponent<RPGCamera>()->SetEnabled(true);
    SetEnabled(false);
    Move = false;
}

KD_REGISTER(CameraLerp) {
    t.Field("Pos", &CameraLerp::Pos);
    t.Field("time", &CameraLerp::time);
    t.Op("CameraComeBack", &CameraLerp::CameraComeBack);
}

}  // namespace kinday
