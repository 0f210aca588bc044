/*
 * Runs the level's opening camera swing, then hands the view to RPGCamera. Awake sets the starting
 * yaw from the level's entry in CM; Update steers x towards the final yaw at a falling speed and
 * lets follow::Drag adjust both angles; LateUpdate places the camera from them. When the speed is
 * used up, Update disables this component and enables RPGCamera on the same object.
 */
#include "game/player/CamStyleMove.h"

#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/Driver.h"
#include "game/player/FollowCamera.h"
#include "game/player/RPGCamera.h"

namespace kinday {

float CamStyleMove::ClampAngle(float angle, float min, float max) { return follow::ClampAngle(angle, min, max); }

void CamStyleMove::Awake() {
    CamMoveSpeed = kStartSpeed;  // whatever the scene data says
    GM = FindDriver();
    // InitialSpeed and FinalSpeed are used as yaw angles, not speeds: x starts at the first and is
    // steered to the second.
    x = CM.at(DriverLevel(GM.Get())).InitialSpeed;
    y = 0;
    // Keeps physics from turning the camera; an object without a Rigidbody is accepted.
    if (auto body = gameObject()->GetComponent<kd::Rigidbody>()) body->freezeRotation = true;
}

void CamStyleMove::Update() {
    if (CamMoveSpeed <= 0) {
        // Where the swing settled, once, for whoever tunes it (a line a frame would flood the log).
        std::ostringstream yaw;
        yaw << "CamStyleMove: the opening swing ended at yaw " << x;
        kd::Log::Get().Debug(yaw.str());
        SetEnabled(false);
        gameObject()->GetComponent<RPGCamera>()->SetEnabled(true);
    }

    // At speed 60 and a frame of 0.02 seconds the step is 1.2 degrees: aiming for 90, a yaw of
    // 89.5 goes to 90.7 and then back by slightly less.
    const float step = CamMoveSpeed * kd::Time::deltaTime();
    // The direction is chosen anew each frame, so the yaw overshoots and settles as the speed runs out.
    if (x > CM.at(DriverLevel(GM.Get())).FinalSpeed) x -= step;
    else x += step;
    // CamStopSpeed is the speed lost per second, so it sets how long the swing lasts: 60 falling
    // by 20 takes 3 seconds. It has to be positive, or the speed never runs out and RPGCamera is
    // not enabled.
    CamMoveSpeed -= CamStopSpeed * kd::Time::deltaTime();
    follow::Drag(x, y, xSpeed, ySpeed, yMinLimit, yMaxLimit);
}

void CamStyleMove::LateUpdate() { follow::Place(*gameObject(), *target, {x, y, targetHeight, targetSide, distance}, &view_); }

KD_REGISTER_RECORD(CamStyleMove::CamMoves, "CamStyleMove.CamMoves") {
    t.Field("InitialSpeed", &CamStyleMove::CamMoves::InitialSpeed);
    t.Field("FinalSpeed", &CamStyleMove::CamMoves::FinalSpeed);
}

KD_REGISTER(CamStyleMove) {
    t.Field("target", &CamStyleMove::target);
    t.Field("targetHeight", &CamStyleMove::targetHeight);
    t.Field("targetSide", &CamStyleMove::targetSide);
    t.Field("distance", &CamStyleMove::distance);
    t.Field("maxDistance", &CamStyleMove::maxDistance);
    t.Field("minDistance", &CamStyleMove::minDistance);
    t.Field("xSpeed", &CamStyleMove::xSpeed);
    t.Field("ySpeed", &CamStyleMove::ySpeed);
    t.Field("x", &CamStyleMove::x);
    t.Field("y", &CamStyleMove::y);
    t.Field("yMinLimit", &CamStyleMove::yMinLimit);
    t.Field("yMaxLimit", &CamStyleMove::yMaxLimit);
    t.Field("GM", &CamStyleMove::GM);
    t.Field("CamMoveSpeed", &CamStyleMove::CamMoveSpeed);
    t.Field("CamStopSpeed", &CamStyleMove::CamStopSpeed);
    t.Field("CM", &CamStyleMove::CM);
}

}  // namespace kinday
