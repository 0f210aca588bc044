#include "game/characters/NavMeshTest.h"

#include "engine/anim/Animator.h"
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavService.h"

namespace kinday {

void NavMeshTest::Start() { agent = gameObject()->GetComponent<kd::NavMeshAgent>().Get(); }

namespace {

// Whether `to` is a short walk from `from`: a spot behind a fence or across a kerb from him snaps to
// ground he cannot reach straight, and a companion sent there would turn back for it.
bool ShortWalk(kd::Vec3 from, kd::Vec3 to) {
    kd::NavService* nav = kd::Engine::Current().GetService<kd::NavService>();
    std::vector<kd::Vec3> corners;
    if (!nav || !nav->mesh().IsBaked() || !nav->mesh().FindPath(from, to, corners) || corners.empty()) return false;
    float length = 0;
    kd::Vec3 last = from;
    for (const kd::Vec3& c : corners) {
        length += kd::Vec3::Distance(last, c);
        last = c;
    }
    return kd::Vec3::Distance(corners.back(), to) < 0.3f && length < kd::Vec3::Distance(from, to) * 1.5f + 0.5f;
}

}  // namespace

kd::Vec3 NavMeshTest::BehindPlayer() const {
    const kd::Vec3 at = Destination->Position(), own = gameObject()->Position();
    kd::Vec3 forward = Destination->Forward();
    forward.y = 0;
    forward = forward.Normalized();
    const kd::Vec3 right{forward.z, 0, -forward.x};
    kd::Vec3 offset = own - at;
    offset.y = 0;
    const float side = kd::Vec3::Dot(offset, right) < 0 ? -1.0f : 1.0f;
    // In front of him and close: out of his way, to its own side and a little back.
    kd::Vec3 spot = at - forward * stopingDistance + right * (side * kSideStep);
    if (offset.Magnitude() < kPersonalSpace && kd::Vec3::Dot(offset, forward) > 0) spot = own + right * (side * kSideStep) - forward * 0.5f;
    // Where no such spot is a short walk from him, it follows him as the other walkers do.
    return ShortWalk(at, spot) ? spot : at;
}

void NavMeshTest::Update() {
    // Every frame, so a marker that moves is followed.
    const bool companion = KeepGoing && Destination->CompareTag("Player");
    const kd::Vec3 goal = companion ? BehindPlayer() : Destination->Position();
    agent->SetDestination(goal);
    if (dog) return;
    distance = kd::Vec3::Distance(gameObject()->Position(), Destination->Position());
    kd::Animator& animator = *gameObject()->GetComponentInChildren<kd::Animator>(true);
    const bool toSpot = companion && goal != Destination->Position();
    if (toSpot ? kd::Vec3::Distance(gameObject()->Position(), goal) > kAtSpot : distance > stopingDistance) {
        animator.SetBool("walk", true);
        return;
    }
    animator.SetBool("walk", false);
    if (KeepGoing) return;
    agent->SetEnabled(false);
    SetEnabled(false);
}

KD_REGISTER(NavMeshTest) {
    t.Field("agent", &NavMeshTest::agent);
    t.Field("Destination", &NavMeshTest::Destination);
    t.Field("distance", &NavMeshTest::distance);
    t.Field("stopingDistance", &NavMeshTest::stopingDistance);
    t.Field("temp", &NavMeshTest::temp);
    t.Field("GM", &NavMeshTest::GM);
    t.Field("dog", &NavMeshTest::dog);
    t.Field("KeepGoing", &NavMeshTest::KeepGoing);
}

}  // namespace kinday
