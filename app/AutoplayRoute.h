// The autoplay bot's legs: which trigger volume to walk to, the way there on the navigation mesh,
// and the direction to push the stick each frame.
//
// An objective is an active, enabled trigger collider whose object has an active, enabled
// component that reacts to trigger entries (checkpoints, finishers, staged tasks all do, and all of
// them answer only to the player): the volumes the level wants the player to walk into. The walker
// heads for the one with the shortest mesh path whose end lies in the volume, follows the path
// corner by corner, and remembers every volume the player has stood in so it never goes back to
// one (a staged task would run again). No progress for a while means stuck: re-plan and step
// sideways, and after several tries leave that objective alone for a while.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace kd {
class Collider;
class Engine;
class GameObject;
class NavMesh;
}

namespace kd::autoplay {

// The player as the triggers see it: an upright body standing at `feet`.
struct Body {
    Vec3 feet;
    float radius = 0.3f;
    float height = 1.8f;
};

// The trigger colliders the player can set off now (see the note above), the player's own excepted.
std::vector<Collider*> Objectives(const Engine& engine, const GameObject* player);
// A point inside the volume, the place to walk to.
Vec3 VolumeCentre(const Collider& volume);
// The body overlaps the volume, or comes within `margin` metres of it across.
bool Touches(const Collider& volume, const Body& body, float margin);

class Walker {
public:
    static constexpr float kCornerReach = 0.3f;     // metres: a corner this close is passed
    static constexpr float kProgressStep = 0.25f;   // metres of path that count as progress
    static constexpr float kStuckSeconds = 2.0f;    // without progress: stuck
    static constexpr float kSidestepSeconds = 0.6f;
    static constexpr int kTriesPerObjective = 5;    // stuck this often: leave it alone
    static constexpr float kGiveUpSeconds = 20.0f;

    // Looks at the objectives and notes those the player has reached. Call it every frame, first.
    void Observe(const Engine& engine, const GameObject& player, const Body& body, double now);
    // The world direction (horizontal, unit, or zero when there is nowhere to go) to walk this
    // frame. `now` is the bot's clock in seconds; call it after Observe, only while the player may walk.
    Vec3 Walk(const Engine& engine, const Body& body, double now);
    // Forgets the way (the player stood still, so positions may have jumped).
    void Pause() { path_.clear(); }

    // The objective walked to, by object path; empty when there is none.
    const std::string& Target() const { return targetName_; }
    // Why there is no objective: what was found and why none could be reached.
    const std::string& Blocked() const { return blocked_; }
    // Objectives the player has reached, in order.
    const std::vector<std::string>& Reached() const { return reachedNames_; }
    // Each reached objective, give-up and sidestep, as a line for the trace.
    std::vector<std::string> TakeEvents();

private:
    void NoteReached(const std::vector<Collider*>& objectives, const Body& body, double now);
    std::vector<Collider*> Open(const std::vector<Collider*>& objectives, double now) const;
    void Plan(const NavMesh* mesh, const std::vector<Collider*>& open, const Body& body, double now);
    Vec3 Follow(const Body& body, double now);
    float Remaining(Vec3 from) const;
    bool ChaseMoved();
    void Stuck(double now);

    bool WasReached(Handle h) const;
    void Reach(Handle volume, const std::string& name, double now);
    void Drop();  // no target

    std::vector<Handle> reached_;           // volumes the player has stood in
    std::vector<std::string> reachedNames_;
    std::vector<std::pair<Handle, double>> givenUp_;  // left alone until the time given
    std::vector<Collider*> objectives_;     // as Observe found them this frame
    bool touchingTarget_ = false;
    std::vector<Handle> planned_;           // the objectives the last plan looked at
    Handle target_;
    std::string targetName_, blocked_;
    std::vector<Vec3> path_;                // corners still ahead, the last one in the target
    Vec3 plannedCentre_;                    // where the target was when the way was planned
    Handle chased_;                         // the last target followed as it moved (said once)
    float best_ = Mathf::kInfinity;         // least remaining path since the last progress check
    double lastProgress_ = 0;
    double sidestepUntil_ = -1;
    double replanAt_ = -1;                  // after a sidestep
    double settleUntil_ = -1;
    float side_ = 1;
    int tries_ = 0;
    std::vector<std::string> events_;
};

}  // namespace kd::autoplay
