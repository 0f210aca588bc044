/*
 * Picks the trigger volume to walk to and turns the mesh path there into a direction for each
 * frame. Observe must run first: it refreshes the list of volumes, records those the body has
 * entered and drops a target that has gone. Walk then filters out reached and resting volumes,
 * plans again when that set changes, the path is empty or a sidestep ends, and follows the
 * corners. Follow watches the remaining length and hands over to Stuck when it stops shrinking.
 * Reached volumes are remembered for the walker's lifetime, and what happens is queued as text
 * until TakeEvents collects it.
 */
#include "app/AutoplayRoute.h"

#include "app/AutoplaySeat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/AutoplayDoors.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavService.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"

namespace kd::autoplay {

namespace {

constexpr float kSettleSeconds = 0.15f;  // standing in a reached volume, so a physics step sees it
constexpr float kTouchMargin = 0.1f;     // metres: this close to a volume, the player may have set it off

// Drops the height, so that slopes and steps affect neither the walking direction nor the measure
// of progress.
Vec3 Flat(Vec3 v) { return {v.x, 0, v.z}; }

Vec3 AbsScaleOf(const GameObject& o) {
    const Vec3 s = o.LossyScale();
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

float MaxOf(Vec3 v) { return std::max({v.x, v.y, v.z}); }

// The radius of a ball around VolumeCentre that holds the volume (boxes are handled exactly).
float BoundingRadius(const Collider& volume) {
    const float scale = MaxOf(AbsScaleOf(*volume.gameObject()));
    if (auto* s = dynamic_cast<const SphereCollider*>(&volume)) return s->radius * scale;
    // `height` is the full length, so half of it reaches from the centre to the tip: radius 0.5
    // and height 2 at scale 1 give 1. The larger of the two covers a capsule shorter than its own
    // width.
    if (auto* c = dynamic_cast<const CapsuleCollider*>(&volume)) return std::max(c->radius, c->height * 0.5f) * scale;
    // Any other kind of collider is taken as one unit across before scaling.
    return 0.5f * scale;
}

// Door passages do not count here, so an object whose sole reacting component is a passage is no
// objective.
bool Reacts(const GameObject& object) {
    for (const auto& c : object.Components())
        if (c->ReactsToTriggerEntry() && c->IsActiveAndEnabled() && !IsPassage(*c)) return true;
    return false;
}

// The distance from `p` to the segment a..b.
float SegmentDistance(Vec3 p, Vec3 a, Vec3 b) {
    const Vec3 ab = b - a;
    // The floor under the divisor covers a segment of no length, where t becomes 0 and the result
    // is the distance to `a`.
    const float t = Mathf::Clamp01(Vec3::Dot(p - a, ab) / std::max(Vec3::Dot(ab, ab), 1e-6f));
    return Vec3::Distance(p, a + ab * t);
}

std::string Metres(float m) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f m", m);
    return text;
}

}  // namespace

std::vector<Collider*> Objectives(const Engine& engine, const GameObject* player) {
    std::vector<Collider*> out;
    engine.ForEachComponent(false, [&](Component* c) {
        auto* collider = dynamic_cast<Collider*>(c);
        // Volumes on the player or its children are left out, since the player would stand in them
        // all the time.
        if (collider && collider->isTrigger && !collider->IsMover() && collider->IsActiveAndEnabled() &&
            !(player && collider->gameObject()->IsChildOf(player)) && Reacts(*collider->gameObject()) &&
            !ForSomeoneElse(*collider->gameObject(), player))
            out.push_back(collider);
        return true;
    });
    return out;
}

Vec3 VolumeCentre(const Collider& volume) {
    const GameObject& o = *volume.gameObject();
    // The offset is in the object's own axes, so it is scaled before it is rotated into the world.
    return o.Position() + o.Rotation() * Vec3::Scale(volume.center, AbsScaleOf(o));
}

bool Touches(const Collider& volume, const Body& body, float margin) {
    const Vec3 centre = VolumeCentre(volume);
    if (auto* box = dynamic_cast<const BoxCollider*>(&volume)) {
        const Vec3 h = box->WorldHalfExtents();
        // Across, the feet are compared in the box's own axes, while height is compared along the
        // world's up; this fits boxes turned about the vertical. With radius 0.3 and margin 0.1,
        // feet up to 0.4 m outside a side still touch. A negative margin shrinks the reach: -0.3
        // leaves 0, so the feet must be within the sides.
        const Vec3 d = volume.gameObject()->Rotation().Inverse() * (body.feet - centre);
        const float across = body.radius + margin;
        const bool overlapsUp = body.feet.y - margin <= centre.y + h.y && body.feet.y + body.height + margin >= centre.y - h.y;
        return std::fabs(d.x) <= h.x + across && std::fabs(d.z) <= h.z + across && overlapsUp;
    }
    const Vec3 low = body.feet + Vec3{0, body.radius, 0};
    // The body is a segment with a radius around it: height 1.8 and radius 0.3 give a segment from
    // 0.3 to 1.5 above the feet. The max keeps the upper end from dropping below the lower one on
    // a body shorter than two radii.
    const Vec3 high = body.feet + Vec3{0, std::max(body.height - body.radius, body.radius), 0};
    return SegmentDistance(centre, low, high) <= BoundingRadius(volume) + body.radius + margin;
}

void Walker::Observe(const Engine& engine, const GameObject& player, const Body& body, double now) {
    objectives_ = Objectives(engine, &player);
    // Must come before the check for a vanished target: a target reached now is dropped here and
    // is not reported as gone as well.
    NoteReached(objectives_, body, now);
    Collider* target = nullptr;
    for (Collider* c : objectives_)
        if (c->GetHandle() == target_) target = c;
    if (!target_.IsNull() && !target) {
        // A volume usually goes away because the player set it off, often before its middle was reached.
        if (touchingTarget_) Reach(target_, targetName_, now);
        else events_.push_back(targetName_ + " went away");
        Drop();
    }
    // Kept for the next call, because a volume that has vanished by then can no longer be
    // measured.
    touchingTarget_ = target && Touches(*target, body, kTouchMargin);
}

Vec3 Walker::Walk(const Engine& engine, const Body& body, double now) {
    // Standing still after a reach gives physics time to register the body in the volume.
    if (now < settleUntil_) return Vec3::Zero();
    const std::vector<Collider*> open = Open(objectives_, now);
    std::vector<Handle> handles;
    for (Collider* c : open) handles.push_back(c->GetHandle());
    const NavService* nav = engine.GetService<NavService>();
    const NavMesh* mesh = nav && nav->mesh().IsBaked() ? &nav->mesh() : nullptr;
    const bool sidestepOver = replanAt_ >= 0 && now >= replanAt_;
    // The handles are compared in order, so a volume appearing, vanishing, being reached or ending
    // its rest leads to a new plan. Without a target the path stays empty, and planning is tried
    // again on each call.
    if (handles != planned_ || path_.empty() || sidestepOver) {
        replanAt_ = -1;
        planned_ = handles;
        Plan(mesh, open, body, now);
    }
    if (target_.IsNull()) return Vec3::Zero();
    return Follow(body, now);
}

void Walker::Drop() {
    target_ = {};
    targetName_.clear();
    path_.clear();
}

// Hands the lines over and leaves the queue empty, so each is traced once.
std::vector<std::string> Walker::TakeEvents() { return std::exchange(events_, {}); }

bool Walker::WasReached(Handle h) const { return std::find(reached_.begin(), reached_.end(), h) != reached_.end(); }

// Reached means the body's axis is in the volume, not just its side touching: the trigger has then
// surely seen it, and the bot stands a moment so that the next physics step does too.
void Walker::NoteReached(const std::vector<Collider*>& objectives, const Body& body, double now) {
    for (Collider* c : objectives) {
        const Handle h = c->GetHandle();
        if (WasReached(h) || !Touches(*c, body, -body.radius)) continue;
        Reach(h, c->gameObject()->Path(), now);
        if (h == target_) Drop();
    }
}

// Shared by a volume entered and a target that vanished while touched. Nothing removes a handle
// from reached_, so the volume is not offered by Open again.
void Walker::Reach(Handle volume, const std::string& name, double now) {
    reached_.push_back(volume);
    reachedNames_.push_back(name);
    events_.push_back("reached " + name);
    settleUntil_ = now + kSettleSeconds;
}

std::vector<Collider*> Walker::Open(const std::vector<Collider*>& objectives, double now) const {
    std::vector<Collider*> open;
    for (Collider* c : objectives) {
        const Handle h = c->GetHandle();
        // Rest periods end by time alone and their entries stay in the list, so one volume may
        // have several; any that is still running keeps it out.
        const bool resting = std::any_of(givenUp_.begin(), givenUp_.end(), [&](const auto& g) { return g.first == h && now < g.second; });
        if (!WasReached(h) && !resting) open.push_back(c);
    }
    return open;
}

void Walker::Plan(const NavMesh* mesh, const std::vector<Collider*>& open, const Body& body, double now) {
    const Handle previous = target_;
    target_ = {};
    path_.clear();
    float shortest = Mathf::kInfinity;
    std::vector<Vec3> corners;
    for (Collider* c : open) {
        if (!mesh) break;
        mesh->FindPath(body.feet, VolumeCentre(*c), corners);
        // A path may end short of its goal, so its last corner must touch the volume. The margin
        // of one more radius accepts an end up to 0.6 m outside a box for a body of radius 0.3.
        if (corners.empty() || !Touches(*c, Body{corners.back(), body.radius, body.height}, body.radius)) continue;
        float length = 0;
        for (size_t i = 1; i < corners.size(); ++i) length += Vec3::Distance(corners[i - 1], corners[i]);
        if (length >= shortest) continue;
        shortest = length;
        target_ = c->GetHandle();
        targetName_ = c->gameObject()->Path();
        // The first corner is where the body already stands, so it is dropped unless it is the
        // only one. A target therefore always comes with at least one corner, which Follow relies
        // on.
        path_.assign(corners.begin() + (corners.size() > 1 ? 1 : 0), corners.end());
    }
    // Infinity makes the next measurement count as progress, so the stuck timer starts afresh with
    // each plan.
    best_ = Mathf::kInfinity;
    lastProgress_ = now;
    if (target_.IsNull()) {
        targetName_.clear();
        if (open.empty()) blocked_ = "no objective to walk to";
        else if (!mesh) blocked_ = std::to_string(open.size()) + " objective(s) but the scene has no navigation mesh";
        else blocked_ = "no way on the navigation mesh to " + open.front()->gameObject()->Path() +
                        (open.size() > 1 ? " or " + std::to_string(open.size() - 1) + " other objective(s)" : "");
        return;
    }
    blocked_.clear();
    // A new plan for the same target is not announced and keeps its tries, so repeated sidesteps
    // add up to giving up.
    if (target_ != previous) {
        tries_ = 0;
        events_.push_back("heading for " + targetName_ + " (" + Metres(shortest) + " away)");
    }
}

float Walker::Remaining(Vec3 from) const {
    float length = 0;
    for (const Vec3& corner : path_) {
        length += Vec3::Magnitude(Flat(corner - from));
        from = corner;
    }
    return length;
}

// Passed corners are removed, but the last one stays, so front() is valid and the body keeps
// heading for the end until Observe notes the volume as reached.
Vec3 Walker::Follow(const Body& body, double now) {
    while (path_.size() > 1 && Vec3::Magnitude(Flat(path_.front() - body.feet)) < kCornerReach) path_.erase(path_.begin());
    const Vec3 ahead = Flat(path_.front() - body.feet);
    const Vec3 direction = Vec3::Magnitude(ahead) > 1e-3f ? Vec3::Normalized(ahead) : Vec3::Zero();
    if (now < sidestepUntil_) {
        // The cross product with up gives the horizontal direction at right angles to the way, and
        // side_ chooses left or right. Right on top of a corner there is no direction, so the
        // world's x axis serves instead.
        const Vec3 aside = Vec3::Cross(Vec3::Up(), direction) * side_;
        return Vec3::Magnitude(aside) > 1e-3f ? Vec3::Normalized(aside) : Vec3{side_, 0, 0};
    }
    const float remaining = Remaining(body.feet);
    // best_ moves only by whole steps, so slow walking adds up: from 10 m, 9.8 m is no progress
    // yet but 9.7 m is. Two seconds without such a gain count as stuck.
    if (remaining < best_ - kProgressStep) {
        best_ = remaining;
        lastProgress_ = now;
    } else if (now - lastProgress_ > kStuckSeconds) {
        Stuck(now);
    }
    return direction;
}

void Walker::Stuck(double now) {
    // The first four times lead to a sidestep, the fifth to a rest of 20 seconds. Drop clears the
    // target, so a later plan for the same volume starts again with no tries.
    if (++tries_ >= kTriesPerObjective) {
        events_.push_back("left " + targetName_ + " alone for " + std::to_string(static_cast<int>(kGiveUpSeconds)) + " s after " +
                          std::to_string(tries_) + " tries");
        givenUp_.emplace_back(target_, now + kGiveUpSeconds);
        Drop();
        return;
    }
    events_.push_back("stuck on the way to " + targetName_ + ": stepping aside and re-planning");
    // Flipped each time, so successive sidesteps go to opposite sides of the way and a try that
    // failed on one side is followed by the other.
    side_ = -side_;
    sidestepUntil_ = now + kSidestepSeconds;
    replanAt_ = sidestepUntil_;
}

}  // namespace kd::autoplay
