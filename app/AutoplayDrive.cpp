/*
 * Drives the car by holding four on-screen buttons, each with its own finger. On each frame Drive
 * checks that the player is at the wheel, picks the nearest volume not yet reached, and refreshes
 * the path when the target changes or the plan is over a second old. It then turns the angle to a
 * point ahead and the current speed into button states. Hold compares these with what is already
 * held, so pointer events are sent only on changes.
 */
#include "app/AutoplayDrive.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/AutoplayGame.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/TouchButton.h"
#include "engine/nav/NavService.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "engine/vehicle/CarController.h"

namespace kd::autoplay {

namespace {

constexpr GameThing kCar{"GameManager", "Car"};
constexpr GameThing kDrivingCanvas{"GameManager", "VehicleCanvas"};
constexpr const char* kButtons[4] = {"Accelerate", "Brake", "SteerLeft", "SteerRight"};
constexpr double kReplanSeconds = 1.0;

Vec3 Flat(Vec3 v) { return {v.x, 0, v.z}; }

// Degrees from the car's heading to `direction`, positive to the right.
float AngleTo(const GameObject& car, Vec3 direction) {
    const Vec3 f = Vec3::Normalized(Flat(car.Forward())), d = Vec3::Normalized(Flat(direction));
    // With the car facing +z and the direction +x, cross is 1 and the dot product 0, which gives
    // +90 degrees, to the right.
    const float cross = f.z * d.x - f.x * d.z;
    return std::atan2(cross, Vec3::Dot(f, d)) * Mathf::kRad2Deg;
}

// The point `ahead` metres along the path from its corner nearest to `from`.
Vec3 AlongPath(const std::vector<Vec3>& path, Vec3 from, float ahead) {
    if (path.empty()) return from;
    size_t nearest = 0;
    float best = Mathf::kInfinity;
    for (size_t i = 0; i < path.size(); ++i) {
        const float d = Vec3::Magnitude(Flat(path[i] - from));
        if (d < best) best = d, nearest = i;
    }
    // The measuring starts at `from`, not at the corner: with 6 m ahead and the nearest corner 2 m
    // off, 4 m remain for the next leg. A path that runs out yields its last corner, flattened to
    // height 0.
    Vec3 at = Flat(from);
    float left = ahead;
    for (size_t i = nearest; i < path.size(); ++i) {
        const Vec3 corner = Flat(path[i]);
        const float d = Vec3::Magnitude(corner - at);
        if (d >= left) return at + (corner - at) * (left / d);
        left -= d;
        at = corner;
    }
    return at;
}

}  // namespace

Chauffeur::Chauffeur(Engine& engine) : engine_(engine) {}

GameObject* Chauffeur::Car() const { return Find(engine_, kCar); }

bool Chauffeur::AtTheWheel() const {
    GameObject* canvas = Find(engine_, kDrivingCanvas);
    const GameObject* player = Find(engine_, game::kPlayer);
    GameObject* car = Car();
    // A player who is still active is not at the wheel; a missing player object does not prevent
    // driving.
    if (!canvas || !car || !car->activeInHierarchy() || (player && player->activeInHierarchy())) return false;
    auto c = canvas->GetComponent<Canvas>();
    auto controller = car->GetComponent<CarController>();
    return c && c->Enabled() && controller && controller->Enabled();
}

GameObject* Chauffeur::Button(const char* virtualButton) const {
    GameObject* canvas = Find(engine_, kDrivingCanvas);
    if (!canvas) return nullptr;
    // Only direct children of the canvas are searched.
    for (const auto& child : canvas->Children())
        if (auto b = child->GetComponent<TouchButton>(); b && b->buttonName == virtualButton) return child.get();
    return nullptr;
}

void Chauffeur::Hold(int index, const char* virtualButton, bool held) {
    UiSystem* ui = engine_.GetService<UiSystem>();
    if (!ui || held == held_[index]) return;
    const int64_t finger = kFirstFinger + index;
    if (!held) {
        // Lifts where the finger went down, without looking the button up, so a release works even
        // when the button no longer shows.
        ui->PointerUp(finger, heldAt_[index]);
        held_[index] = false;
        return;
    }
    GameObject* button = Button(virtualButton);
    Vec2 centre;
    std::string why;
    // held_ stays false here, so a button that cannot be pressed yet is tried again on the next
    // call.
    if (!button || !ui->Pressable(button, centre, why)) return;
    ui->PointerDown(finger, centre);
    heldAt_[index] = centre;
    held_[index] = true;
}

void Chauffeur::LetGo() {
    for (int i = 0; i < 4; ++i) Hold(i, kButtons[i], false);
}

Collider* Chauffeur::Target(const GameObject& car) {
    const Body body{car.Position(), kReach, 1.5f};
    Collider* best = nullptr;
    float bestDistance = Mathf::kInfinity;
    for (Collider* volume : Objectives(engine_, &car)) {
        const Handle h = volume->GetHandle();
        if (std::find(reached_.begin(), reached_.end(), h) != reached_.end()) continue;
        // A touched volume is recorded and skipped from then on; reached_ is never emptied, so it
        // will not become a target again.
        if (Touches(*volume, body, 0)) {
            reached_.push_back(h);
            events_.push_back("drove into " + volume->gameObject()->Path());
            continue;
        }
        const float d = Vec3::Magnitude(Flat(VolumeCentre(*volume) - car.Position()));
        if (d < bestDistance) bestDistance = d, best = volume;
    }
    return best;
}

bool Chauffeur::Drive(double now) {
    if (!AtTheWheel()) {
        LetGo();
        return false;
    }
    // AtTheWheel has just confirmed the car and its CarController, which is why neither is checked
    // again below.
    GameObject& car = *Car();
    Collider* target = Target(car);
    if (!target) {
        LetGo();
        Hold(1, kButtons[1], true);  // nowhere to go: stand on the brake
        return true;
    }
    if (!(target->GetHandle() == target_)) {
        target_ = target->GetHandle();
        targetName_ = target->gameObject()->Path();
        events_.push_back("driving to " + targetName_);
        // Forces a new path in this same call instead of following the one to the old target.
        planned_ = -1;
    }
    const Vec3 goal = VolumeCentre(*target);
    if (planned_ < 0 || now - planned_ > kReplanSeconds) {
        path_.clear();
        const NavService* nav = engine_.GetService<NavService>();
        const NavMesh* mesh = nav && nav->mesh().IsBaked() ? &nav->mesh() : nullptr;
        // Without a usable mesh path the way is a straight line. The time is set in either case,
        // so a failed search is repeated only after the replan interval.
        if (!mesh || !mesh->FindPath(car.Position(), Flat(goal), path_) || path_.empty()) path_ = {car.Position(), goal};
        planned_ = now;
    }
    const Vec3 aim = AlongPath(path_, car.Position(), kLookAhead);
    const float angle = AngleTo(car, aim - car.Position());
    const float kmh = car.GetComponent<CarController>()->speed;
    const bool sharp = std::fabs(angle) > kSharpTurn;
    const float wanted = sharp ? kTurnKmh : kCruiseKmh;
    // On a straight, Go is held below 22 km/h and Brake above 26; in between both are up, which
    // keeps the car from switching between them. More than 40 degrees off the line, the limits are
    // 10 and 14.
    Hold(0, kButtons[0], kmh < wanted);
    Hold(1, kButtons[1], kmh > wanted + 4);
    // Within 4 degrees either way neither steering button is held.
    Hold(2, kButtons[2], angle < -kSteerDeadZone);
    Hold(3, kButtons[3], angle > kSteerDeadZone);
    return true;
}

// Hands the lines over and leaves the list empty, so each is reported once.
std::vector<std::string> Chauffeur::TakeEvents() { return std::exchange(events_, {}); }

}  // namespace kd::autoplay
