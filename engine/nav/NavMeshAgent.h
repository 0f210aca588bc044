// A character that walks its object over the navigation mesh, steered together with every other
// agent so they go around each other and the mesh's edges.
//
// The navigation service moves agents in its Update, which runs after components' Update and the
// timed routines of the frame and before LateUpdate: a walker that calls SetDestination in its
// Update has the agent move on it the same frame, reads position and velocity there as they were
// at the end of the previous frame, and sees this frame's motion in LateUpdate.
//
// The agent owns its object's position and turn while it is enabled. Anything else that moves the
// object (a script, a scene placement) teleports the agent to where the object now is, keeping its
// destination. Disabling the component takes the agent out of the crowd: the object stays where it
// is, velocity reads zero and the destination is dropped; enabling it again places the agent where
// the object stands then, still without a destination.
//
// Agents steer round each other; one that stays blocked by people standing in its way for half a
// second stops dodging for a second and squeezes past, pushing them aside (they step back after).
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace kd {

class NavService;

class NavMeshAgent : public Component {
    KD_COMPONENT(NavMeshAgent)
public:
    ~NavMeshAgent() override;

    float speed = 3.5f;              // metres per second, top speed along the path; >= 0
    float acceleration = 8.0f;       // metres per second squared, both speeding up and slowing down
    float angularSpeed = 360.0f;     // degrees per second the object turns to face where it moves
    float stoppingDistance = 0.0f;   // metres short of the destination where the agent halts
    float radius = 0.3f;             // metres; other agents keep this far from its centre, at most 2
    float height = 1.8f;             // metres
    bool isStopped = false;          // true brakes to a halt and holds, keeping the destination
    // false: walks as if alone, through other agents, neither steering round them nor pushed by them
    // (crowds of extras that must not bunch up). Others still steer round this one.
    bool avoidOthers = true;

    // Heads for the navigable point nearest `target`. A target off the mesh (more than 0.1 m across
    // or the agent's height up or down from it) is logged once per agent and the nearest point is
    // used. False when the agent isn't on a mesh yet (the target is kept and used once it is), when
    // no navigable point lies within 25 m (the previous destination is kept), and when the agent
    // is disabled (ignored). An agent that has arrived stays put while the new target is within
    // stoppingDistance plus its radius, so a follower waits until the one it follows gets ahead.
    bool SetDestination(Vec3 target);
    // Drops the destination; the agent brakes to a halt.
    void ResetPath();
    // Moves the object and its agent to the navigable point nearest `position` (within 1 m across,
    // 2 m up or down), velocity zero, destination kept. False and nothing moved when the agent is
    // disabled or no navigable point is that near.
    bool Warp(Vec3 position);

    // The snapped destination; meaningful while hasDestination().
    Vec3 destination() const { return destination_; }
    bool hasDestination() const { return hasDestination_; }
    // Metres left along the path: through the corners the agent is steering by to the end of its
    // path (the destination, or the reachable point nearest it). Straight-line to the destination
    // while a path is being planned, once arrived or stopped; 0 without a destination.
    float remainingDistance() const;
    // Metres per second, world space; zero while disabled or not placed.
    Vec3 velocity() const;
    // Placed on a navigation mesh and moving with the crowd.
    bool isOnNavMesh() const { return crowdIndex_ >= 0; }
    // Done with the destination: braking to a halt within stoppingDistance of it (or at the end of
    // the path when it is unreachable), then holding there. Cleared when it walks again: a new
    // destination further off, or pushed more than its radius past the stopping distance.
    bool hasArrived() const { return arrived_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavService;

    NavService* service_ = nullptr;  // set while registered
    int crowdIndex_ = -1;
    Vec3 requested_;                 // the destination as asked for, re-snapped after a bake
    Vec3 destination_;
    uint32_t destinationRef_ = 0;    // its polygon, valid for destinationEpoch_ only
    uint32_t destinationEpoch_ = 0;
    bool hasRequest_ = false;
    bool hasDestination_ = false;
    bool arrived_ = false;
    bool braking_ = false;           // arrived, not yet at rest
    Vec3 pathEnd_;                   // where the path it arrived by ends
    bool appliedStopped_ = false;
    float appliedParams_[5] = {};      // speed, acceleration, radius, height, avoidOthers as the crowd has them
    uint64_t writtenVersion_ = 0;    // transform version after the service last moved the object
    uint32_t placeEpoch_ = 0;        // mesh epoch and transform version of the last failed placement
    uint64_t placeVersion_ = 0;
    bool placeFailed_ = false;
    float stuckTime_ = 0;            // seconds it has wanted to move but barely moved
    float pushTime_ = 0;             // seconds left walking without avoiding others
    float retargeted_ = 0;           // metres the goal slid since the path was last planned
};

}  // namespace kd
