// Trigger pairs only need a yes or no. Bullet's general narrow phase answers with contact points,
// and for a shape deep inside a trigger box that means a full penetration-depth solve every step.
// Pairs of a trigger and another convex shape are answered here with GJK alone; anything else
// (meshes, the compounds of rigid bodies) still goes through Bullet's algorithms and manifolds.
#pragma once

#include <utility>
#include <vector>

#include "engine/physics/BulletTypes.h"

namespace kd {

// Whether two convex shapes overlap, margins included (what a contact point at distance <= 0 means).
// False in `decided` when GJK gave no answer and the general path must judge.
bool ConvexOverlap(const btConvexShape* a, const btTransform& ta, const btConvexShape* b, const btTransform& tb, bool& decided);

// The dispatcher the physics world uses: it keeps the trigger overlaps found by the yes/no test
// during a step, for the event pass to read next to the manifolds.
class TriggerAwareDispatcher : public btCollisionDispatcher {
public:
    explicit TriggerAwareDispatcher(btCollisionConfiguration* config);
    std::vector<std::pair<const btCollisionObject*, const btCollisionObject*>> triggerOverlaps;
};

}  // namespace kd
