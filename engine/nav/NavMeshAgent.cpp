/*
 * Forwards the component's calls to the navigation service, which keeps the agent's state and does
 * the work; service_ is non-null only between Register and Unregister, so each call made outside
 * that span falls back to false, zero or nothing.
 */
#include "engine/nav/NavMeshAgent.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/nav/NavService.h"

namespace kd {

KD_REGISTER(NavMeshAgent) {
    t.Field("speed", &NavMeshAgent::speed);
    t.Field("acceleration", &NavMeshAgent::acceleration);
    t.Field("angularSpeed", &NavMeshAgent::angularSpeed);
    t.Field("stoppingDistance", &NavMeshAgent::stoppingDistance);
    t.Field("radius", &NavMeshAgent::radius);
    t.Field("height", &NavMeshAgent::height);
    t.Field("isStopped", &NavMeshAgent::isStopped);
    t.Field("avoidOthers", &NavMeshAgent::avoidOthers);
    t.Op("ResetPath", &NavMeshAgent::ResetPath);
}

// The service lists agents by raw pointer, so one still registered must leave before its memory
// goes. After OnDisable, or once the service itself is destroyed, service_ is already null and
// this does nothing.
NavMeshAgent::~NavMeshAgent() {
    if (service_) service_->Unregister(this);
}

void NavMeshAgent::OnEnable() {
    Engine* engine = gameObject() ? gameObject()->GetEngine() : nullptr;
    NavService* service = engine ? engine->GetService<NavService>() : nullptr;
    if (!service) {
        Log::Get().Once(LogLevel::Warning, "nav-noservice:" + Describe(),
                        Describe() + ": no navigation service is running; the agent stays put");
        return;
    }
    // With a crowd present this places the agent at once, which can snap the object onto the mesh.
    service->Register(this);
}

void NavMeshAgent::OnDisable() {
    if (service_) service_->Unregister(this);
}

bool NavMeshAgent::SetDestination(Vec3 target) { return service_ && service_->RequestDestination(this, target); }

// Drops the stored request too, so a later bake doesn't revive the old destination.
void NavMeshAgent::ResetPath() {
    if (service_) service_->ResetPath(this);
}

bool NavMeshAgent::Warp(Vec3 position) { return service_ && service_->Warp(this, position); }

float NavMeshAgent::remainingDistance() const { return service_ ? service_->RemainingDistance(this) : 0.0f; }

Vec3 NavMeshAgent::velocity() const { return service_ ? service_->Velocity(this) : Vec3::Zero(); }

}  // namespace kd
