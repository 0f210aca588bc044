/*
 * Turns the view and holds the run button during a race, with two fingers of its own whose
 * contacts go to UiSystem. Tick samples the player's speed, lifts both fingers unless the bot is
 * walking in a race, and otherwise turns the view before it deals with the button. down_ and
 * lookDown_ record which finger is on the screen, so that each press gets its lift. The rival, the
 * button and the pad are searched for afresh at each use, so no pointer to them is kept between
 * frames.
 */
#include "app/AutoplaySprint.h"

#include <cmath>
#include <string>

#include "app/AutoplayGame.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/TouchButton.h"
#include "engine/input/TouchPad.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/ui/UiSystem.h"

namespace kd::autoplay {

Sprinter::Sprinter(Engine& engine, int64_t runFinger, int64_t lookFinger)
    : engine_(engine), finger_(runFinger), lookFinger_(lookFinger) {}

// A rival counts only while its navigation agent is active and enabled, so the race is over for
// the bot once no such agent is left.
bool Sprinter::Racing() const {
    bool racing = false;
    engine_.ForEachComponent(false, [&](Component* c) {
        auto* agent = dynamic_cast<NavMeshAgent*>(c);
        if (agent && agent->IsActiveAndEnabled() && agent->gameObject()->CompareTag(game::kRivalTag)) racing = true;
        return !racing;
    });
    return racing;
}

GameObject* Sprinter::RunButton() const {
    GameObject* found = nullptr;
    engine_.ForEachComponent(false, [&](Component* c) {
        auto* button = dynamic_cast<TouchButton*>(c);
        if (button && button->IsActiveAndEnabled() && button->buttonName == game::kSprintButton) found = button->gameObject();
        return found == nullptr;
    });
    return found;
}

GameObject* Sprinter::LookPad() const {
    GameObject* found = nullptr;
    engine_.ForEachComponent(false, [&](Component* c) {
        auto* pad = dynamic_cast<TouchPad*>(c);
        if (pad && pad->IsActiveAndEnabled() && pad->horizontalAxis == game::kLookAxis) found = pad->gameObject();
        return found == nullptr;
    });
    return found;
}

// A finger on the look pad, moved sideways each frame by as much as the view should turn.
void Sprinter::Look(float swipe) {
    UiSystem* ui = engine_.GetService<UiSystem>();
    if (swipe == 0 || !ui) {
        LiftLook();
        return;
    }
    GameObject* pad = LookPad();
    UiPlacement placed;
    if (!pad || !ui->Placement(pad, placed)) {
        LiftLook();
        return;
    }
    // The reach is in canvas units and unit.x turns it into pixels: at 2 pixels a unit the finger
    // lifts once it is more than 480 pixels from where it went down.
    if (lookDown_ && std::abs(lookAt_.x - lookFrom_.x) > kSwipeReach * placed.unit.x) LiftLook();  // starts again next frame
    else if (!lookDown_) {
        std::string why;
        // Pressable fills lookFrom_ with the point to press, which is also where the reach is
        // measured from.
        if (!ui->Pressable(pad, lookFrom_, why)) return;
        ui->PointerDown(lookFinger_, lookFrom_);
        lookAt_ = lookFrom_;
        lookDown_ = true;
    } else {
        lookAt_.x += swipe * kSwipeUnits * placed.unit.x;
        ui->PointerMove(lookFinger_, lookAt_);
    }
}

void Sprinter::LiftLook() {
    if (!lookDown_) return;
    if (UiSystem* ui = engine_.GetService<UiSystem>()) ui->PointerUp(lookFinger_, lookAt_);
    lookDown_ = false;
}

void Sprinter::Tick(const GameObject& player, const GameObject* camera, Vec3 direction, Vec2 stick, double now) {
    const bool walking = Vec3::Magnitude(direction) > 0;
    // A negative sampledAt_ means no sample yet, so the first call only stores a position. Height
    // is left out of the distance: 1.8 m along the ground in 0.5 s gives 3.6 m/s, which counts as
    // running.
    if (sampledAt_ < 0 || now - sampledAt_ >= kSampleSeconds) {
        const Vec3 p = player.Position();
        if (sampledAt_ >= 0) speed_ = Vec3::Magnitude(Vec3{p.x - sampledFrom_.x, 0, p.z - sampledFrom_.z}) / static_cast<float>(now - sampledAt_);
        sampledFrom_ = p;
        sampledAt_ = now;
    }
    if (!walking || !Racing()) {
        Release();
        return;
    }
    if (camera) {
        const Vec3 forward = camera->Forward();
        // Both headings are angles from the z axis, and the loops below wrap their difference to
        // take the short way round. A direction of 170 and a view of -170 differ by 340, which
        // becomes -20 and then a swipe of -0.8.
        float off = (std::atan2(direction.x, direction.z) - std::atan2(forward.x, forward.z)) * Mathf::kRad2Deg;
        while (off > 180) off -= 360;
        while (off < -180) off += 360;
        Look(Mathf::Clamp(off / kLookDegrees, -1.0f, 1.0f));
    }
    if (down_) {
        // The wait gives the speed sample time to catch up with a fresh press before it is judged.
        // Release lifts the look finger as well, so both start anew.
        if (now - pressedAt_ > kRepressSeconds && speed_ < kRunningSpeed) Release();  // pressed again next frame
        return;
    }
    if (stick.y < kForwardStick) return;
    UiSystem* ui = engine_.GetService<UiSystem>();
    GameObject* button = RunButton();
    std::string why;
    if (!ui || !button || !ui->Pressable(button, at_, why)) return;
    ui->PointerDown(finger_, at_);
    down_ = true;
    pressedAt_ = now;
}

void Sprinter::Release() {
    LiftLook();
    if (!down_) return;
    if (UiSystem* ui = engine_.GetService<UiSystem>()) ui->PointerUp(finger_, at_);
    down_ = false;
}

}  // namespace kd::autoplay
