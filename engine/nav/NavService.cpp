#include "engine/nav/NavService.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavSurface.h"

namespace kd {

static_assert(sizeof(dtPolyRef) == sizeof(uint32_t), "agents keep polygon references in 32 bits");

namespace {

constexpr float kPlaceExtents[3] = {1.0f, 2.0f, 1.0f};
// Destinations are looked for close first, so a point beside a narrow ledge snaps to the ledge
// rather than to a wider floor further off.
constexpr float kDestinationExtents[][3] = {{1.0f, 2.0f, 1.0f}, {5.0f, 5.0f, 5.0f}, {25.0f, 25.0f, 25.0f}};
constexpr float kOffMeshAcross = 0.1f;
constexpr float kArriveEpsilon = 0.05f;  // stoppingDistance 0 still ends, the crowd slows asymptotically
constexpr float kRestSpeed = 0.05f;      // metres per second below which a braking agent counts as halted
constexpr float kSameTarget = 0.01f;     // walkers re-assert their goal each frame: keep the path then
constexpr float kRetargetStep = 1.0f;    // metres a goal may move and keep its path (see Retarget)
constexpr float kRetargetBudget = 2.0f;
// Avoidance never walks into anyone, so a walker facing a row of people standing at their spots
// waits forever. One that wants to move but hardly does for a while stops avoiding for a moment
// and shoulders through: the crowd's collision pass pushes the standers aside (they step back to
// their spots afterwards).
constexpr float kStuckTime = 0.5f;
constexpr float kPushTime = 1.0f;

std::string Str(Vec3 v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
    return buf;
}

Vec3 V(const float* p) { return {p[0], p[1], p[2]}; }

dtCrowdAgentParams ParamsOf(const NavMeshAgent& a, bool avoid) {
    dtCrowdAgentParams p{};
    p.radius = std::clamp(a.radius, 0.01f, NavService::kMaxAgentRadius);
    p.height = std::max(a.height, 0.01f);
    p.maxAcceleration = std::max(a.acceleration, 0.0f);
    p.maxSpeed = std::max(a.speed, 0.0f);
    // Neighbours are looked for within this range, for avoidance and for pushing apart alike.
    p.collisionQueryRange = a.avoidOthers ? p.radius * 12.0f : 0.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.separationWeight = 0.0f;
    // No separation: it pushes walkers off their goal when someone stands near it, and they settle
    // short for good. Avoidance and the collision pass keep agents apart.
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS;
    // Shortcuts found on the way (a line of sight past the next corner each frame, a re-plan of the
    // path's start every half second) are for agents whose route is bent by dodging others. One that
    // walks as if alone keeps the planned route, as a path query's own follower would.
    if (a.avoidOthers) p.updateFlags |= DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (avoid && a.avoidOthers) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    return p;
}

}  // namespace

NavService::NavService(Engine& engine) : engine_(engine) {}

NavService::~NavService() {
    for (NavMeshAgent* a : agents_) {
        a->service_ = nullptr;
        a->crowdIndex_ = -1;
    }
    dtFreeCrowd(crowd_);
}

// ---- baking ----------------------------------------------------------------------------------

NavGeometry NavService::CollectSurfaces() const {
    NavGeometry g;
    engine_.ForEachComponent(false, [&g](Component* c) {
        if (auto* s = dynamic_cast<NavSurface*>(c); s && s->Enabled()) s->AppendTo(g);
        return true;
    });
    return g;
}

void NavService::AddGeometrySource(std::function<void(NavGeometry&)> source) {
    if (source) sources_.push_back(std::move(source));
}

NavGeometry NavService::CollectGeometry() const {
    NavGeometry g = CollectSurfaces();
    for (const auto& source : sources_) source(g);
    return g;
}

bool NavService::Bake() {
    const NavGeometry g = CollectGeometry();
    if (g.Empty()) {
        mesh_.Clear();
        RebuildCrowd(capacity_);
        return false;
    }
    return Bake(g);
}

bool NavService::Bake(const NavGeometry& geometry) {
    const bool ok = mesh_.Bake(geometry, settings);
    RebuildCrowd(capacity_);
    return ok;
}

void NavService::SceneUnloading() {
    // The old level's mesh must not outlive it; persistent agents wait for the next bake.
    mesh_.Clear();
    RebuildCrowd(capacity_);
}

void NavService::SceneLoaded() { Bake(); }

bool NavService::UsePolygons(const std::vector<Vec3>& vertices, const std::vector<int>& polygons) {
    const bool ok = mesh_.BuildFromPolygons(vertices, polygons);
    RebuildCrowd(capacity_);
    return ok;
}

void NavService::RebuildCrowd(int capacity) {
    for (NavMeshAgent* a : agents_) a->crowdIndex_ = -1;
    dtFreeCrowd(crowd_);
    crowd_ = nullptr;
    capacity_ = std::max(capacity, 1);
    while (capacity_ < static_cast<int>(agents_.size())) capacity_ *= 2;
    if (!mesh_.IsBaked()) return;
    crowd_ = dtAllocCrowd();
    if (!crowd_ || !crowd_->init(capacity_, kMaxAgentRadius, mesh_.Detour())) {
        Log::Get().Error("Navigation: the crowd could not be created for " + std::to_string(capacity_) + " agents");
        dtFreeCrowd(crowd_);
        crowd_ = nullptr;
        return;
    }
    for (NavMeshAgent* a : agents_) {
        a->placeFailed_ = false;
        Place(a, a->gameObject()->Position());
    }
}

// ---- agents ----------------------------------------------------------------------------------

void NavService::Register(NavMeshAgent* a) {
    agents_.push_back(a);
    a->service_ = this;
    a->crowdIndex_ = -1;
    a->placeFailed_ = false;
    if (crowd_) Place(a, a->gameObject()->Position());
}

void NavService::Unregister(NavMeshAgent* a) {
    Unplace(a);
    agents_.erase(std::remove(agents_.begin(), agents_.end(), a), agents_.end());
    a->service_ = nullptr;
    a->hasRequest_ = a->hasDestination_ = a->arrived_ = false;
}

bool NavService::Place(NavMeshAgent* a, Vec3 position) {
    if (!crowd_) return false;
    GameObject* obj = a->gameObject();
    dtPolyRef ref = 0;
    Vec3 snapped;
    const dtStatus s = mesh_.Query()->findNearestPoly(&position.x, kPlaceExtents, &mesh_.Filter(), &ref, &snapped.x);
    if (dtStatusFailed(s) || ref == 0 || !mesh_.Detour()->isValidPolyRef(ref)) {
        a->placeFailed_ = true;
        a->placeEpoch_ = mesh_.Epoch();
        a->placeVersion_ = obj->TransformVersion();
        Log::Get().Once(LogLevel::Warning, "nav-place:" + a->Describe(),
                        a->Describe() + " can't be placed: no navigation mesh within 1 m of " + Str(position));
        return false;
    }
    a->pushTime_ = 0;
    const dtCrowdAgentParams params = ParamsOf(*a, true);
    int index = crowd_->addAgent(&snapped.x, &params);
    if (index < 0) {
        // Full: a crowd can't grow, so make a bigger one; that places every agent, this one too.
        RebuildCrowd(capacity_ * 2);
        return a->crowdIndex_ >= 0;
    }
    a->crowdIndex_ = index;
    a->placeFailed_ = false;
    a->appliedParams_[0] = a->speed;
    a->appliedParams_[1] = a->acceleration;
    a->appliedParams_[2] = a->radius;
    a->appliedParams_[3] = a->height;
    a->appliedParams_[4] = a->avoidOthers ? 1.0f : 0.0f;
    a->appliedStopped_ = a->isStopped;
    a->arrived_ = a->braking_ = false;
    a->stuckTime_ = a->retargeted_ = 0;
    obj->SetPosition(snapped);
    a->writtenVersion_ = obj->TransformVersion();
    if (a->hasRequest_ && (a->destinationEpoch_ != mesh_.Epoch() || !a->hasDestination_)) SnapDestination(a);
    Steer(a);
    return true;
}

void NavService::Unplace(NavMeshAgent* a) {
    if (crowd_ && a->crowdIndex_ >= 0) crowd_->removeAgent(a->crowdIndex_);
    a->crowdIndex_ = -1;
}

bool NavService::SnapDestination(NavMeshAgent* a) {
    if (!mesh_.IsBaked()) return false;
    const Vec3 target = a->requested_;
    for (const auto& ext : kDestinationExtents) {
        dtPolyRef ref = 0;
        Vec3 nearest;
        const dtStatus s = mesh_.Query()->findNearestPoly(&target.x, ext, &mesh_.Filter(), &ref, &nearest.x);
        if (dtStatusFailed(s) || ref == 0 || !mesh_.Detour()->isValidPolyRef(ref)) continue;
        const Vec3 d = nearest - target;
        if (Vec3::Magnitude({d.x, 0, d.z}) > kOffMeshAcross || std::abs(d.y) > a->height)
            Log::Get().Once(LogLevel::Warning, "nav-offmesh:" + a->Describe(),
                            a->Describe() + ": destination " + Str(target) +
                                " is off the navigation mesh; going to the nearest point " + Str(nearest));
        a->destination_ = nearest;
        a->destinationRef_ = ref;
        a->destinationEpoch_ = mesh_.Epoch();
        a->hasDestination_ = true;
        return true;
    }
    Log::Get().Once(LogLevel::Warning, "nav-nodest:" + a->Describe(),
                    a->Describe() + ": no navigable point within 25 m of destination " + Str(target));
    return false;
}

// Hands the agent's wish (destination, stopped, arrived) to the crowd.
void NavService::Steer(NavMeshAgent* a) {
    if (!crowd_ || a->crowdIndex_ < 0) return;
    const bool valid = a->hasDestination_ && a->destinationEpoch_ == mesh_.Epoch() &&
                       mesh_.Detour()->isValidPolyRef(a->destinationRef_);
    if (!valid || a->isStopped || a->arrived_) {
        crowd_->resetMoveTarget(a->crowdIndex_);
        return;
    }
    crowd_->requestMoveTarget(a->crowdIndex_, a->destinationRef_, &a->destination_.x);
}

bool NavService::RequestDestination(NavMeshAgent* a, Vec3 target) {
    if (!crowd_ || a->crowdIndex_ < 0) {
        a->requested_ = target;
        a->hasRequest_ = true;
        a->hasDestination_ = false;
        return false;
    }
    if (a->hasRequest_ && a->hasDestination_ && a->destinationEpoch_ == mesh_.Epoch() &&
        Vec3::Distance(target, a->requested_) < kSameTarget)
        return true;
    const Vec3 previous = a->requested_;
    a->requested_ = target;
    if (!SnapDestination(a)) {
        a->requested_ = previous;
        return false;
    }
    a->hasRequest_ = true;
    if (a->arrived_) {
        // A goal that moved but is still about as near as the stopping distance: hold, as a
        // follower waits for the one it follows to get ahead. Follow() applies the same rule.
        a->pathEnd_ = a->destination_;
        const Vec3 here = a->gameObject()->Position();
        if (a->braking_ || Vec3::Distance(here, a->destination_) <= a->stoppingDistance + std::max(a->radius, kArriveEpsilon))
            return true;
        a->arrived_ = false;
    } else if (Retarget(a)) {
        return true;
    }
    a->retargeted_ = 0;
    Steer(a);
    return true;
}

// A chased goal moves a little every frame. Planning a fresh path each time would flood the
// crowd's path queue, so small moves slide the end of the current path along the ground instead,
// and a full plan comes every kRetargetBudget metres of such slides to straighten out the detours
// they pick up.
bool NavService::Retarget(NavMeshAgent* a) {
    if (a->isStopped || a->destinationEpoch_ != mesh_.Epoch()) return false;
    dtCrowdAgent* ag = crowd_->getEditableAgent(a->crowdIndex_);
    if (!ag || !ag->active || ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->targetReplan) return false;
    const float moved = Vec3::Distance(a->destination_, V(ag->targetPos));
    if (moved > kRetargetStep || a->retargeted_ + moved > kRetargetBudget) return false;
    if (!ag->corridor.moveTargetPosition(&a->destination_.x, mesh_.Query(), &mesh_.Filter())) return false;
    const Vec3 end = V(ag->corridor.getTarget());
    const dtPolyRef last = ag->corridor.getLastPoly();
    // Blocked on the way (a wall between the old and new goal): let the planner find the way.
    if (Vec3::Magnitude({end.x - a->destination_.x, 0, end.z - a->destination_.z}) > 0.01f || last != a->destinationRef_ ||
        !mesh_.Detour()->isValidPolyRef(last))
        return false;
    ag->targetRef = last;
    std::copy(&a->destination_.x, &a->destination_.x + 3, ag->targetPos);
    a->retargeted_ += moved;
    return true;
}

void NavService::ResetPath(NavMeshAgent* a) {
    a->hasRequest_ = a->hasDestination_ = a->arrived_ = false;
    Steer(a);
}

bool NavService::Warp(NavMeshAgent* a, Vec3 position) {
    if (!crowd_) return false;
    dtPolyRef ref = 0;
    Vec3 snapped;
    const dtStatus s = mesh_.Query()->findNearestPoly(&position.x, kPlaceExtents, &mesh_.Filter(), &ref, &snapped.x);
    if (dtStatusFailed(s) || ref == 0) return false;
    Unplace(a);
    return Place(a, snapped);
}

Vec3 NavService::Velocity(const NavMeshAgent* a) const {
    if (!crowd_ || a->crowdIndex_ < 0) return Vec3::Zero();
    const dtCrowdAgent* ag = crowd_->getAgent(a->crowdIndex_);
    return ag && ag->active ? V(ag->vel) : Vec3::Zero();
}

float NavService::RemainingDistance(const NavMeshAgent* a) const {
    if (!a->hasDestination_) return 0.0f;
    const dtCrowdAgent* ag = crowd_ && a->crowdIndex_ >= 0 ? crowd_->getAgent(a->crowdIndex_) : nullptr;
    if (!ag || !ag->active) return Vec3::Distance(a->gameObject()->Position(), a->destination_);
    const Vec3 pos = V(ag->npos);
    if (a->arrived_ || a->isStopped || ag->targetState != DT_CROWDAGENT_TARGET_VALID)
        return Vec3::Distance(pos, a->destination_);
    float d = 0;
    Vec3 p = pos;
    for (int i = 0; i < ag->ncorners; ++i) {
        const Vec3 c = V(&ag->cornerVerts[i * 3]);
        d += Vec3::Distance(p, c);
        p = c;
    }
    if (ag->ncorners == 0 || !(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END))
        d += Vec3::Distance(p, V(ag->corridor.getTarget()));
    return d;
}

void NavService::SyncParams(NavMeshAgent* a, bool force) {
    const float now[5] = {a->speed, a->acceleration, a->radius, a->height, a->avoidOthers ? 1.0f : 0.0f};
    if (!force && std::equal(now, now + 5, a->appliedParams_)) return;
    std::copy(now, now + 5, a->appliedParams_);
    const dtCrowdAgentParams params = ParamsOf(*a, a->pushTime_ <= 0);
    crowd_->updateAgentParameters(a->crowdIndex_, &params);
}

// ---- the frame -------------------------------------------------------------------------------

void NavService::Update(float dt) {
    if (!crowd_) {
        if (!agents_.empty())
            Log::Get().Once(LogLevel::Warning, "nav-nomesh",
                            "Navigation: agents are enabled but no navigation mesh is baked; they stand still");
        return;
    }
    const float step = dt > 0 ? std::min(dt, kMaxStep) : 0.0f;
    // Indexing, not iterators: a placement may rebuild the crowd, though never the list.
    for (size_t i = 0; i < agents_.size(); ++i) {
        NavMeshAgent* a = agents_[i];
        GameObject* obj = a->gameObject();
        if (a->crowdIndex_ < 0) {
            if (!a->placeFailed_ || a->placeEpoch_ != mesh_.Epoch() || a->placeVersion_ != obj->TransformVersion())
                Place(a, obj->Position());
            continue;
        }
        if (obj->TransformVersion() != a->writtenVersion_) {
            // Moved by someone else: start over from there.
            Unplace(a);
            Place(a, obj->Position());
            continue;
        }
        SyncParams(a, false);
        if (a->isStopped != a->appliedStopped_) {
            a->appliedStopped_ = a->isStopped;
            Steer(a);
        }
    }
    if (step > 0) crowd_->update(step, nullptr);
    for (NavMeshAgent* a : agents_)
        if (a->crowdIndex_ >= 0) Follow(a, step);
}

// Moves the object to its agent and settles arrival.
void NavService::Follow(NavMeshAgent* a, float step) {
    const dtCrowdAgent* ag = crowd_->getAgent(a->crowdIndex_);
    if (!ag || !ag->active || ag->state == DT_CROWDAGENT_STATE_INVALID) {
        // Lost its polygon: try again from where the object is.
        Unplace(a);
        a->placeFailed_ = false;
        return;
    }
    GameObject* obj = a->gameObject();
    const Vec3 pos = V(ag->npos);
    if (step > 0) {
        obj->SetPosition(pos);
        const Vec3 flat{ag->vel[0], 0, ag->vel[2]};
        if (flat.SqrMagnitude() > 1e-4f)
            obj->SetRotation(Quat::RotateTowards(obj->Rotation(), Quat::LookRotation(flat), a->angularSpeed * step));
    }
    const bool walking = a->hasDestination_ && !a->isStopped && !a->arrived_ &&
                         ag->targetState == DT_CROWDAGENT_TARGET_VALID;
    if (a->pushTime_ > 0) {
        a->pushTime_ -= step;
        if (a->pushTime_ <= 0 || !walking) {
            a->pushTime_ = 0;
            SyncParams(a, true);
        }
    } else if (walking && step > 0) {
        const float want = Vec3::Magnitude(V(ag->dvel));
        const bool stuck = want > 0.25f * a->speed && Vec3::Magnitude(V(ag->vel)) < 0.2f * want;
        a->stuckTime_ = stuck ? a->stuckTime_ + step : std::max(a->stuckTime_ - step, 0.0f);
        if (a->stuckTime_ > kStuckTime) {
            a->stuckTime_ = 0;
            a->pushTime_ = kPushTime;
            SyncParams(a, true);
        }
    } else {
        a->stuckTime_ = 0;
    }
    if (a->hasDestination_ && !a->isStopped) {
        // On the last straight, let go early enough that braking at `acceleration` ends the walk at
        // the stopping distance rather than past it (the step's own travel taken off).
        float threshold = a->stoppingDistance;
        if (ag->ncorners == 1 && (ag->cornerFlags[0] & DT_STRAIGHTPATH_END) && a->acceleration > 0) {
            // Only the speed towards the end counts: one sidestepping near it would halt off to the side.
            const Vec3 toEnd = V(ag->cornerVerts) - pos;
            const float v = std::max(Vec3::Dot(V(ag->vel), Vec3::Normalized({toEnd.x, 0, toEnd.z})), 0.0f);
            threshold += std::max(v * v / (2.0f * a->acceleration) - v * step, 0.0f);
        }
        if (!a->arrived_ && ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
            RemainingDistance(a) <= std::max(threshold, kArriveEpsilon)) {
            a->arrived_ = true;
            a->braking_ = true;
            a->pathEnd_ = V(ag->corridor.getTarget());  // the destination, or the reachable end
            crowd_->resetMoveTarget(a->crowdIndex_);
        } else if (a->arrived_ && a->braking_) {
            a->braking_ = Vec3::Magnitude(V(ag->vel)) > kRestSpeed;
        }
        // Halted too far off (it was dodging someone) or shoved away since by passers-by: it walks
        // the rest. The slack of a radius keeps a brush past from setting it off.
        if (a->arrived_ && !a->braking_ &&
            Vec3::Distance(pos, a->pathEnd_) > a->stoppingDistance + std::max(a->radius, kArriveEpsilon)) {
            a->arrived_ = false;
            Steer(a);
        }
    }
    a->writtenVersion_ = obj->TransformVersion();
}

}  // namespace kd
