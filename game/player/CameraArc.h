// What the two arc cameras share: the camera circles a focus point while rising and moving forward
// for half a second, holds, and comes back the same way, then hands the camera to RPGCamera. An arc
// that belongs to a conversation (`chat`) holds until StopChat. CameraMoveLeft and CameraMoveRight
// differ only in the direction of the circling and in what they log at the end. The arc's path is
// its own; what the camera shows is that path pulled in towards the focus in front of anything solid,
// with what stands close in front of the lens hidden, so a talk is never filmed from inside a wall.
#pragma once

#include "engine/core/Component.h"
#include "game/player/FollowCamera.h"

namespace kinday {

class CameraArc : public kd::Component {
public:
    kd::Ref<kd::GameObject> Target;  // the focus point the camera circles (it drifts too)
    bool chat = false;               // the arc belongs to a conversation: hold until StopChat
    float Target_fwd_speed = 0;      // focus drift along its own forward, units per second
    float Cam_Rotate_Speed = 0;      // circling speed about the focus, degrees per second
    float Cam_fwd_speed = 0;         // camera speed along its own forward, units per second

    static constexpr float kMoveSeconds = 0.5f;  // each of the forward and back phases
    static constexpr float kHoldSeconds = 1.5f;  // the hold of an arc without a conversation
    static constexpr float kRisePerSecond = 1;

    void Update() override;
    void OnDisable() override { view_.ShowAll(); }
    // Starts the arc at once (scene data).
    void CameraMove();
    // Starts StopChat: the camera comes back and is handed over.
    void FunStopChat();

protected:
    // +1: clockwise seen from above in the forward phase; -1 the other way.
    virtual float Turn() const = 0;
    // The last step of the arc that ends by itself.
    virtual void ArcDone() {}

    kd::Routine Moving();
    kd::Routine StopChat();

private:
    void StartArc();
    void Step(float sign);
    void HandOver();

    bool stop = false;  // false: forward phase; true: back phase
    bool Once = false;  // the arc has been started for the current use
    bool hold = false;  // the camera stands still
    kd::RoutineId moving_ = 0;
    kd::Vec3 path_;            // where the arc itself has the camera, before any pull-in
    follow::ClearView view_;
};

// Registers the shared fields and operations on a concrete arc type.
template <class T>
void RegisterArc(kd::TypeBuilder<T>& t) {
    t.template Field<kd::Ref<kd::GameObject>>("Target", &CameraArc::Target);
    t.template Field<bool>("chat", &CameraArc::chat);
    t.template Field<float>("Target_fwd_speed", &CameraArc::Target_fwd_speed);
    t.template Field<float>("Cam_Rotate_Speed", &CameraArc::Cam_Rotate_Speed);
    t.template Field<float>("Cam_fwd_speed", &CameraArc::Cam_fwd_speed);
    t.Op("CameraMove", &CameraArc::CameraMove);
    t.Op("FunStopChat", &CameraArc::FunStopChat);
}

}  // namespace kinday
