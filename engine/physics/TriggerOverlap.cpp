#include "engine/physics/TriggerOverlap.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

namespace kd {

bool ConvexOverlap(const btConvexShape* a, const btTransform& ta, const btConvexShape* b, const btTransform& tb, bool& decided) {
    btGjkEpaSolver2::sResults r;
    decided = true;
    // Distance works on the shapes without their margins: the cores overlap (Inside), or they are
    // apart and the margins may still bridge the gap.
    if (btGjkEpaSolver2::Distance(a, ta, b, tb, tb.getOrigin() - ta.getOrigin(), r)) return r.distance <= a->getMargin() + b->getMargin();
    if (r.status == btGjkEpaSolver2::sResults::Penetrating) return true;
    decided = false;
    return false;
}

namespace {

void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    auto* oa = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* ob = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    const btCollisionShape* sa = oa->getCollisionShape();
    const btCollisionShape* sb = ob->getCollisionShape();
    const bool trigger = !oa->hasContactResponse() || !ob->hasContactResponse();
    if (trigger && sa->isConvex() && sb->isConvex() && dispatcher.needsCollision(oa, ob)) {
        // The broadphase pairs boxes stretched ahead of their motion; the proxies' own boxes bound
        // the shapes with their margins, so when those are apart the shapes cannot touch.
        const btBroadphaseProxy* pa = pair.m_pProxy0;
        const btBroadphaseProxy* pb = pair.m_pProxy1;
        if (!TestAabbAgainstAabb2(pa->m_aabbMin, pa->m_aabbMax, pb->m_aabbMin, pb->m_aabbMax)) return;
        bool decided;
        const bool overlap = ConvexOverlap(static_cast<const btConvexShape*>(sa), oa->getWorldTransform(), static_cast<const btConvexShape*>(sb),
                                           ob->getWorldTransform(), decided);
        if (decided) {
            if (overlap) static_cast<TriggerAwareDispatcher&>(dispatcher).triggerOverlaps.emplace_back(oa, ob);
            return;
        }
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace

TriggerAwareDispatcher::TriggerAwareDispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {
    setNearCallback(&NearCallback);
}

}  // namespace kd
