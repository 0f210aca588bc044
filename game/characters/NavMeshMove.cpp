/*
 * Start gives the agent its speed and one destination; Update only measures the distance left and
 * does not steer.
 */
#include "game/characters/NavMeshMove.h"

#include "engine/core/GameObject.h"

namespace kinday {

void NavMeshMove::Start() {
    agent = gameObject()->GetComponent<kd::NavMeshAgent>().Get();
    agent->speed = speed;
    // Read once: if Destination moves later, distance follows it but the agent's goal does not.
    agent->SetDestination(Destination->Position());
}

void NavMeshMove::Update() { distance = kd::Vec3::Distance(gameObject()->Position(), Destination->Position()); }

KD_REGISTER(NavMeshMove) {
    t.Field("agent", &NavMeshMove::agent);
    t.Field("Destination", &NavMeshMove::Destination);
    t.Field("distance", &NavMeshMove::distance);
    t.Field("StoppingDistance", &NavMeshMove::StoppingDistance);
    t.Field("speed", &NavMeshMove::speed);
}

}  // namespace kinday
