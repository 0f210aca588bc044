// The base of every collider: a shape in its object's frame that follows the object's transform.
//
// A solid collider on an object with an enabled Rigidbody (or under one, nearest first) becomes part
// of that body; any other
// collider is a fixed or moving obstacle (it counts as static until its object is first moved after
// it was placed), or, with isTrigger, a volume that reports what overlaps it without pushing it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace kd {

class Rigidbody;
struct ColliderState;

class Collider : public Component {
    KD_COMPONENT(Collider)

public:
    Collider();
    ~Collider() override;

    bool isTrigger = false;   // reports overlaps (enter, stay, exit) instead of blocking
    Vec3 center;              // the shape's centre in the object's frame, metres (scaled with it)

    // The enabled rigid body (on this object or the nearest parent with one) that a solid collider
    // belongs to, or null.
    Ptr<Rigidbody> attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

    // ---- used by the physics service
    // A value that changes whenever the shape has to be rebuilt (fields, object scale).
    virtual uint64_t ShapeKey() const;
    // Builds the shape into `state` (shape, mesh storage, local pose); leaves shape null when the
    // fields describe nothing (a mesh without triangles).
    virtual void BuildShape(ColliderState& state) const = 0;
    // Whether a rigid body on the same object may carry this shape (triangle meshes stay put).
    virtual bool CanJoinBody() const { return !isTrigger; }
    // Character movers: always moving, upright whatever their object's rotation.
    virtual bool IsMover() const { return false; }
    ColliderState& State() const { return *state_; }
    int registryIndex = -1;  // slot in the physics service's list of enabled colliders

protected:
    // Mixes `v` into a running shape key.
    static uint64_t Mix(uint64_t key, float v);
    static uint64_t Mix(uint64_t key, Vec3 v) { return Mix(Mix(Mix(key, v.x), v.y), v.z); }
    // |lossy scale| of the object, component-wise.
    Vec3 AbsScale() const;

private:
    std::unique_ptr<ColliderState> state_;
};

// A contact between solid colliders, at least one of them on a dynamic body, that began this step,
// as the physics service reports it to each side. (Movers meeting static walls report nothing.)
struct Collision {
    Collider* collider = nullptr;       // the other side's collider
    GameObject* gameObject = nullptr;   // the other side's object
    Rigidbody* rigidbody = nullptr;     // the other side's body, null when it has none
    std::string tag;                    // the other object's tag
    Vec3 point;                         // a contact point, world space
    Vec3 normal;                        // unit, pointing from the other side towards this one
    Vec3 relativeVelocity;              // this side's velocity minus the other's before the step, m/s
};

}  // namespace kd
