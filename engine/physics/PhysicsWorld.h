// Internal to the physics service: the Bullet world and the bookkeeping shared by its source files.
#pragma once

#include <algorithm>
#include <vector>

#include "engine/physics/BulletTypes.h"
#include "engine/physics/Physics.h"
#include "engine/physics/TriggerOverlap.h"

namespace kd {

inline bool HandleLess(Handle x, Handle y) { return x.index != y.index ? x.index < y.index : x.gen < y.gen; }

// Removes `item` from a registry list where each item remembers its slot.
template <class T>
void Unregister(std::vector<T*>& list, T* item) {
    int i = item->registryIndex;
    if (i < 0 || static_cast<size_t>(i) >= list.size() || list[i] != item) return;
    list[i] = list.back();
    list[i]->registryIndex = i;
    list.pop_back();
    item->registryIndex = -1;
}

// Two colliders by handle. Trigger pairs put the trigger first (the lower handle when both are);
// contact pairs put the lower handle first. Kept sorted so set differences are a linear walk.
struct ColliderPair {
    Handle a, b;
    bool operator==(const ColliderPair&) const = default;
    bool operator<(const ColliderPair& o) const { return a == o.a ? HandleLess(b, o.b) : HandleLess(a, o.a); }
};

struct ContactInfo {
    ColliderPair pair;
    Vec3 point;        // world space
    Vec3 normalOnB;    // from b towards a
    Vec3 velocityA, velocityB;
};

// Bullet re-measures every awake object at the start of each step. A mover has already measured
// itself and refreshed its broadphase box when it placed itself in Move, so doing it again finds the
// same box; placements are stamped with the step they precede and those are left alone.
struct MoverAwareWorld : btDiscreteDynamicsWorld {
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    int step = 0;  // the stamp of placements made since the last step's re-measure
    void updateAabbs() override {
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btCollisionObject* o = m_collisionObjects[i];
            if ((m_forceUpdateAllAabbs || o->isActive()) && o->getUserIndex2() != step) updateSingleAabb(o);
        }
        ++step;
    }
};

struct Physics::Impl {
    btDefaultCollisionConfiguration config;
    TriggerAwareDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    MoverAwareWorld world{&dispatcher, &broadphase, &solver, &config};

    std::vector<Collider*> colliders;  // enabled and active
    std::vector<Rigidbody*> bodies;    // enabled and active
    // Static solids filed since Bullet last moved its idle proxies to its tree of fixed objects:
    // until then they sit in the moving tree, where the movers' level-only sweeps do not look.
    std::vector<Collider*> recentStatics;
    std::vector<ColliderPair> triggerPairs;  // overlapping after the last step
    std::vector<ColliderPair> contactPairs;  // touching after the last step
    std::vector<std::unique_ptr<btCollisionShape>> retiredShapes;  // freed at the end of a sync
    std::vector<std::unique_ptr<btTriangleMesh>> retiredMeshes;

    bool HasTriggerPair(const ColliderPair& p) const {
        return std::binary_search(triggerPairs.begin(), triggerPairs.end(), p);
    }
    bool HasContactPair(const ColliderPair& p) const {
        return std::binary_search(contactPairs.begin(), contactPairs.end(), p);
    }
};

}  // namespace kd
