// The autoplay bot at the wheel. While the player is in the car (the driving controls are on screen
// and the player character is hidden), it drives the family car to the nearest objective volume
// the way a person does with two thumbs: it holds the on-screen Go, Brake, Left and Right buttons
// (pointer down on each, up when let go), never the car's controls directly.
//
// The way is the navigation mesh's path to the volume; the bot steers for a point a few metres
// ahead along it (so corners are cut as a driver cuts them), keeps to town speed, and brakes for
// sharp turns. Volumes the car has been in are not driven to again.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "app/AutoplayRoute.h"

namespace kd {
class Engine;
class GameObject;
}

namespace kd::autoplay {

class Chauffeur {
public:
    static constexpr float kCruiseKmh = 22;      // town speed
    static constexpr float kTurnKmh = 10;        // slow down to this for a sharp turn
    static constexpr float kLookAhead = 6.0f;    // metres along the path to the steering point
    static constexpr float kSteerDeadZone = 4;   // degrees off the line that need no steering
    static constexpr float kSharpTurn = 40;      // degrees off the line that call for braking
    static constexpr float kReach = 1.5f;        // metres across a volume that count as in it
    static constexpr int64_t kFirstFinger = 40;  // the fingers on the four buttons

    explicit Chauffeur(Engine& engine);

    // Whether the player is at the wheel now: the driving controls are up and he is not walking.
    bool AtTheWheel() const;
    // Holds the buttons for this frame; true while it drives (the bot walks not at all meanwhile).
    bool Drive(double now);
    // Lets go of every button (a panel needs the fingers, or the drive is over).
    void LetGo();
    // What the trace should say since the last call.
    std::vector<std::string> TakeEvents();

private:
    GameObject* Car() const;
    GameObject* Button(const char* virtualButton) const;
    void Hold(int index, const char* virtualButton, bool held);
    Collider* Target(const GameObject& car);

    Engine& engine_;
    std::vector<Handle> reached_;  // volumes the car has been in
    Handle target_;
    std::string targetName_;
    std::vector<Vec3> path_;
    double planned_ = -1;
    bool held_[4] = {false, false, false, false};
    Vec2 heldAt_[4];
    std::vector<std::string> events_;
};

}  // namespace kd::autoplay
