// A character mover: an upright capsule that scripts move with Move(). The physics world never
// pushes it (dynamic bodies bump off it as off a moving wall); it slides along what it meets, climbs
// ledges up to stepOffset, refuses slopes steeper than slopeLimit, and counts as a moving collider
// for triggers. It is always solid: isTrigger is ignored.
#pragma once

#include "engine/physics/Collider.h"

namespace kd {

class CharacterController : public Collider {
    KD_COMPONENT(CharacterController)

public:
    float radius = 0.3f;      // metres
    float height = 1.8f;      // end to end including the caps, metres; at least 2 * radius
    float stepOffset = 0.3f;  // tallest ledge walked up without jumping, metres
    float slopeLimit = 45;    // steepest walkable ground, degrees from horizontal
    // `center` (from Collider) places the capsule in the object's frame; the object's rotation and
    // scale do not turn or scale it.

    // Moves by `motion` metres (world axes), stopping at and sliding along obstacles. Returns the
    // displacement actually made. Does nothing while disabled or inactive.
    Vec3 Move(Vec3 motion);
    // Walks at `speed` m/s horizontally (its y is ignored) for this frame, falling under the physics
    // service's gravity while not grounded.
    void SimpleMove(Vec3 speed);

    // Standing on walkable ground after the last Move (false while moving up, as in a jump).
    bool isGrounded() const { return grounded_; }
    // The last Move's displacement over the frame time, m/s.
    Vec3 velocity() const { return velocity_; }

    uint64_t ShapeKey() const override;
    void BuildShape(ColliderState& state) const override;
    bool CanJoinBody() const override { return false; }
    bool IsMover() const override { return true; }

private:
    struct Hit;
    bool Sweep(Vec3 from, Vec3 motion, Hit& hit);
    bool WalkableBelow(const Hit& hit, Vec3 pos) const;
    bool FlatGroundBelow(Vec3 pos, float reach, Hit& hit) const;
    Vec3 Depenetrate(Vec3 pos);
    // Sweeps along `motion`, sliding over what it meets; contacts above height `wallAbove` are walls.
    // `blockedLow` is set when a wall below that height was met (something to try stepping onto).
    Vec3 Slide(Vec3 pos, Vec3 motion, float wallAbove, bool* blockedLow);
    struct Landing {
        bool grounded = false;  // came to rest on walkable ground
        bool steep = false;     // came to rest on ground too steep, or too high, to stand on
        Handle flatGround;      // the box-like collider whose flat top it stands on, if any
    };
    Vec3 MoveOnce(Vec3 start, Vec3 motion, float lift, Landing& landing, bool* blockedLow);

    bool grounded_ = false;
    Vec3 velocity_;
    float fallSpeed_ = 0;  // SimpleMove's vertical speed, m/s
    uint64_t movedVersion_ = ~0ull;  // the object's transform version after the last Move
    Handle flatGround_;  // the convex collider whose flat top it stands on, if any
    bool startedInContact_ = true;   // a sweep began touching something: check for overlap next time
};

}  // namespace kd
