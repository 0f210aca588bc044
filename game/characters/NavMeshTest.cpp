#include "game/characters/NavMeshTest.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"

namespace kinday {

void NavMeshTest::Start() { agent = gameObject()->GetComponent<kd::NavMeshAgent>().Get(); }

void NavMeshTest::Update() {
    // Every frame, so a marker that moves is followed.
    agent->SetDestination(Destination->Position());
    if (dog) return;
    distance = kd::Vec3::Distance(gameObject()->Position(), Destination->Position());
    kd::Animator& animator = *gameObject()->GetComponentInChildren<kd::Animator>(true);
    if (distance > stopingDistance) {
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
