#include "game/player/CameraArc.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/player/RPGCamera.h"

namespace kinday {

void CameraArc::Update() {
    if (!Once) StartArc();
    if (hold) return;
    Step(stop ? -1.0f : 1.0f);
}

void CameraArc::CameraMove() { StartArc(); }

void CameraArc::FunStopChat() { StartCoroutine(StopChat()); }

// One arc at a time: a second start (the per-frame one after CameraMove, say) replaces the first
// instead of running two timers over the same camera.
void CameraArc::StartArc() {
    StopCoroutine(moving_);
    path_ = gameObject()->Position();
    Once = true;
    moving_ = StartCoroutine(Moving());
}

void CameraArc::Step(float sign) {
    const float dt = kd::Time::deltaTime();
    kd::GameObject& camera = *gameObject();
    camera.SetPosition(path_);
    Target->Translate(kd::Vec3::Forward() * (sign * Target_fwd_speed * dt));
    camera.RotateAround(Target->Position(), kd::Vec3::Up(), sign * Turn() * Cam_Rotate_Speed * dt);
    camera.Translate(kd::Vec3::Up() * (sign * kRisePerSecond * dt));
    camera.Translate(kd::Vec3::Forward() * (sign * Cam_fwd_speed * dt));
    path_ = camera.Position();
    camera.SetPosition(follow::ClearPoint(Target->Position(), path_));
    view_.Update(camera.Position(), Target->Position(), Target->Parent() ? Target->Parent() : Target.Get());
}

void CameraArc::HandOver() {
    stop = false;
    Once = false;
    view_.ShowAll();
    SetEnabled(false);
    gameObject()->GetComponent<RPGCamera>()->SetEnabled(true);
}

kd::Routine CameraArc::Moving() {
    SetEnabled(true);
    gameObject()->GetComponent<RPGCamera>()->SetEnabled(false);
    stop = false;
    co_await kd::WaitForSeconds{kMoveSeconds};
    stop = true;
    hold = true;
    if (chat) co_return;  // held until the conversation closes
    co_await kd::WaitForSeconds{kHoldSeconds};
    hold = false;
    stop = true;
    co_await kd::WaitForSeconds{kMoveSeconds};
    HandOver();
    ArcDone();
}

kd::Routine CameraArc::StopChat() {
    // The conversation owns the arc from here, even if it closed before the forward phase ended.
    StopCoroutine(moving_);
    hold = false;
    stop = true;
    co_await kd::WaitForSeconds{kMoveSeconds};
    chat = false;
    HandOver();
}

}  // namespace kinday
