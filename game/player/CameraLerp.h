// A dialogue camera: glides the gameplay camera to a marker's pose and holds it there, taking the
// camera from RPGCamera, until CameraComeBack glides it back and hands it over again.
#pragma once

#include "engine/core/Component.h"

namespace kinday {

class CameraLerp : public kd::Component {
    KD_COMPONENT(CameraLerp)
public:
    kd::Ref<kd::GameObject> Pos;  // the pose to glide to (written by the staged task)
    float time = 0;               // glide time constant, seconds; above 0

    static constexpr float kHoldExtra = 2;  // the glide runs `time` + this many seconds

    // Runs once per scene, at the first enabling: later enablings glide nowhere.
    void Start() override;
    void Update() override;
    // Glides back to the pose the camera first started from, then hands it to RPGCamera. The
    // marker itself is moved to that pose for good.
    void CameraComeBack();

private:
    kd::Routine StopAfterWait();
    kd::Routine StopAfterChat();

    bool Move = false;           // true while gliding
    kd::Vec3 temp;               // the camera's position when it first started
    kd::Quat tempRot;            // and its rotation
    kd::RoutineId waiting_ = 0;  // the glide's own timer, ended by a come-back
};

}  // namespace kinday
