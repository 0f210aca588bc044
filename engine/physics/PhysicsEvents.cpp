// Trigger and collision events. After each step the overlapping (trigger, other) pairs and the
// touching solid pairs are read from Bullet's contact manifolds, and from the yes/no overlaps of
// convex trigger pairs (TriggerOverlap.h), into sorted sets; the differences
// with the previous step's sets are the enter / exit / begin events, the common part the stays.
// Handlers may destroy, disable or deactivate anything, so every event re-resolves its colliders and
// receivers by handle, and an enter or stay whose pair has meanwhile been removed is dropped.
#include <algorithm>
#include <iterator>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace kd {

namespace {

constexpr float kContactSlop = 0.01f;  // metres apart that still count as touching

ColliderPair Ordered(Collider* x, Collider* y) {
    ColliderPair p{x->GetHandle(), y->GetHandle()};
    if (HandleLess(p.b, p.a)) std::swap(p.a, p.b);
    return p;
}

// A character mover is always solid, whatever its isTrigger says.
bool IsTriggerVolume(const Collider* c) { return c->isTrigger && !c->IsMover(); }

// The trigger first; the lower handle first when both are triggers.
ColliderPair TriggerPair(Collider* x, Collider* y) {
    if (IsTriggerVolume(x) && IsTriggerVolume(y)) return Ordered(x, y);
    return IsTriggerVolume(x) ? ColliderPair{x->GetHandle(), y->GetHandle()} : ColliderPair{y->GetHandle(), x->GetHandle()};
}

Collider* Resolve(Handle h) { return static_cast<Collider*>(Object::Resolve(h)); }

// Pieces of one thing never report each other: colliders on one object, or under one body.
bool SameThing(const Collider* x, const Collider* y) {
    if (x->gameObject() == y->gameObject()) return true;
    const Rigidbody* bx = x->gameObject()->GetComponentInParent<Rigidbody>();
    return bx && bx->IsActiveAndEnabled() && bx == y->gameObject()->GetComponentInParent<Rigidbody>().Get();
}

bool IsDynamicBody(const btCollisionObject* o) {
    return o->getUserIndex() == static_cast<int>(Owner::Rigidbody) && !o->isStaticOrKinematicObject();
}

Vec3 VelocityOf(const btCollisionObject* o) {
    if (o->getUserIndex() != static_cast<int>(Owner::Rigidbody)) return Vec3::Zero();
    return FromBt(static_cast<Rigidbody*>(o->getUserPointer())->State().velocityBeforeStep);
}

// Calls `call` on every enabled component of `go` while `go` and the argument collider live and
// `more(receiver)` allows it; `reach(receiver)` comes just before each call.
template <class More, class Call, class Reach>
void SendToObject(GameObject* go, Handle argHandle, const char* where, More&& more, Call&& call, Reach&& reach) {
    const Handle goHandle = go->GetHandle();
    std::vector<Handle> receivers;
    for (const auto& c : go->Components()) receivers.push_back(c->GetHandle());
    for (Handle h : receivers) {
        auto* c = static_cast<Component*>(Object::Resolve(h));
        if (!c) continue;
        if (!Object::Resolve(goHandle) || !Object::Resolve(argHandle)) return;
        if (!c->IsActiveAndEnabled() || !go->activeInHierarchy() || !more(h)) continue;
        reach(h);
        Guarded(c, where, [&] { call(c); });
    }
}

}  // namespace

void Physics::SendTrigger(const ColliderPair& p, int kind) {
    static constexpr const char* kWhere[] = {"OnTriggerEnter", "OnTriggerStay", "OnTriggerExit"};
    // A handler may end the pair while its enter is still being delivered (a checkpoint that
    // disables itself): then the exit goes only to those that heard the enter, and the rest hear
    // neither.
    Delivery delivery{p.a, p.b, {}};
    const Delivery* interrupted = nullptr;
    if (kind == 0) entering_.push_back(&delivery);
    if (kind == 2)
        for (const Delivery* d : entering_)
            if (d->a == p.a && d->b == p.b) interrupted = d;
    auto more = [&](Handle receiver) {
        if (kind != 2) return impl_->HasTriggerPair(p);
        return !interrupted || std::find(interrupted->reached.begin(), interrupted->reached.end(), receiver) != interrupted->reached.end();
    };
    for (int side = 0; side < 2; ++side) {
        Collider* self = Resolve(side == 0 ? p.a : p.b);
        Collider* other = Resolve(side == 0 ? p.b : p.a);
        if (!self || !other || (kind != 2 && !impl_->HasTriggerPair(p))) break;
        SendToObject(
            self->gameObject(), other->GetHandle(), kWhere[kind], more,
            [&](Component* c) {
                if (kind == 0) c->OnTriggerEnter(other);
                else if (kind == 1) c->OnTriggerStay(other);
                else c->OnTriggerExit(other);
            },
            [&](Handle receiver) { delivery.reached.push_back(receiver); });
    }
    if (kind == 0) entering_.pop_back();
}

void Physics::RemoveCollider(Collider* c) {
    Unregister(impl_->colliders, c);
    std::erase(impl_->recentStatics, c);
    ColliderState& st = c->State();
    if (st.object) impl_->world.removeCollisionObject(st.object.get());
    st.object.reset();
    structureDirty_ = true;
    // A body carrying this shape drops it now: the shape dies with the collider. (Found by search:
    // mid-destruction, the body may no longer be reachable through its object.)
    for (Rigidbody* b : impl_->bodies) {
        const auto& children = b->State().children;
        if (std::any_of(children.begin(), children.end(), [c](const BodyChild& child) { return child.collider == c->GetHandle(); }))
            SyncBody(b);
    }

    const Handle h = c->GetHandle();
    auto involves = [h](const ColliderPair& p) { return p.a == h || p.b == h; };
    std::erase_if(impl_->contactPairs, involves);
    std::vector<ColliderPair> leaving;
    std::copy_if(impl_->triggerPairs.begin(), impl_->triggerPairs.end(), std::back_inserter(leaving), involves);
    std::erase_if(impl_->triggerPairs, involves);
    if (unloading_) return;
    for (const ColliderPair& p : leaving) SendTrigger(p, 2);
}

void Physics::CollectAndDispatch() {
    std::vector<ColliderPair> triggers;
    std::vector<ContactInfo> contacts;
    btDispatcher& dispatcher = impl_->dispatcher;
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject* oa = m->getBody0();
        const btCollisionObject* ob = m->getBody1();
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            Collider* ca = ColliderOf(oa, pt.m_index0);
            Collider* cb = ColliderOf(ob, pt.m_index1);
            if (!ca || !cb || ca == cb || SameThing(ca, cb)) continue;
            const bool trigger = IsTriggerVolume(ca) || IsTriggerVolume(cb);
            if (trigger) {
                if (pt.getDistance() <= 0) triggers.push_back(TriggerPair(ca, cb));
                continue;
            }
            if (pt.getDistance() > kContactSlop || (!IsDynamicBody(oa) && !IsDynamicBody(ob))) continue;
            ContactInfo info;
            info.pair = Ordered(ca, cb);
            const bool swapped = info.pair.a != ca->GetHandle();
            info.point = FromBt(pt.getPositionWorldOnB());
            info.normalOnB = FromBt(swapped ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB);
            info.velocityA = VelocityOf(swapped ? ob : oa);
            info.velocityB = VelocityOf(swapped ? oa : ob);
            contacts.push_back(info);
        }
    }
    // Trigger pairs of convex shapes were answered yes or no during the step, without manifolds.
    for (const auto& [oa, ob] : impl_->dispatcher.triggerOverlaps) {
        Collider* ca = ColliderOf(oa, -1);
        Collider* cb = ColliderOf(ob, -1);
        if (!ca || !cb || ca == cb || SameThing(ca, cb)) continue;
        if (IsTriggerVolume(ca) || IsTriggerVolume(cb)) triggers.push_back(TriggerPair(ca, cb));
    }
    std::sort(triggers.begin(), triggers.end());
    triggers.erase(std::unique(triggers.begin(), triggers.end()), triggers.end());
    std::stable_sort(contacts.begin(), contacts.end(), [](const ContactInfo& x, const ContactInfo& y) { return x.pair < y.pair; });
    contacts.erase(std::unique(contacts.begin(), contacts.end(), [](const ContactInfo& x, const ContactInfo& y) { return x.pair == y.pair; }),
                   contacts.end());

    std::vector<ColliderPair> exits, enters, stays;
    const std::vector<ColliderPair>& before = impl_->triggerPairs;
    std::set_difference(before.begin(), before.end(), triggers.begin(), triggers.end(), std::back_inserter(exits));
    std::set_difference(triggers.begin(), triggers.end(), before.begin(), before.end(), std::back_inserter(enters));
    std::set_intersection(triggers.begin(), triggers.end(), before.begin(), before.end(), std::back_inserter(stays));
    impl_->triggerPairs = std::move(triggers);

    std::vector<ContactInfo> begins;
    for (const ContactInfo& c : contacts)
        if (!impl_->HasContactPair(c.pair)) begins.push_back(c);
    impl_->contactPairs.clear();
    for (const ContactInfo& c : contacts) impl_->contactPairs.push_back(c.pair);

    if (unloading_) return;
    for (const ColliderPair& p : exits) SendTrigger(p, 2);
    for (const ColliderPair& p : enters) SendTrigger(p, 0);
    for (const ColliderPair& p : stays) SendTrigger(p, 1);
    for (const ContactInfo& info : begins) {
        for (int side = 0; side < 2; ++side) {
            if (!impl_->HasContactPair(info.pair)) break;
            Collider* self = Resolve(side == 0 ? info.pair.a : info.pair.b);
            Collider* other = Resolve(side == 0 ? info.pair.b : info.pair.a);
            if (!self || !other) break;
            Collision collision;
            collision.collider = other;
            collision.gameObject = other->gameObject();
            collision.rigidbody = other->attachedRigidbody();
            collision.tag = other->gameObject()->tag;
            collision.point = info.point;
            collision.normal = side == 0 ? info.normalOnB : -info.normalOnB;
            collision.relativeVelocity = side == 0 ? info.velocityA - info.velocityB : info.velocityB - info.velocityA;
            SendToObject(
                self->gameObject(), other->GetHandle(), "OnCollisionEnter", [](Handle) { return true; },
                [&](Component* c) { c->OnCollisionEnter(collision); }, [](Handle) {});
        }
    }
}

}  // namespace kd
