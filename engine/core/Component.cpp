/*
 * Connects a component to the engine around it. Enabling goes through the engine that owns the
 * component's object, while routines go to the scheduler of the current engine and are dropped
 * when there is none. Exceptions caught around component code end up in ReportFault, which turns
 * each into one log line naming the component and the hook.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace kd {

Component::~Component() = default;

const std::string& Component::name() const {
    // Static, so the reference handed back for a component without an object stays valid after the
    // return.
    static const std::string none;
    return gameObject_ ? gameObject_->name : none;
}

bool Component::CompareTag(std::string_view tag) const { return gameObject_ && gameObject_->CompareTag(tag); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    Engine* engine = gameObject_ ? gameObject_->GetEngine() : nullptr;
    // The flag is already stored, so a component disabled on an inactive object stays out when
    // ActivateBatch later reads enabled_.
    if (!engine || !gameObject_->activeInHierarchy() || destroying_) return;
    if (enabled) engine->EnableLive(this);
    else engine->DisableLive(this);
}

bool Component::IsActiveAndEnabled() const { return enabledLive_ && !destroying_; }

RoutineId Component::StartCoroutine(Routine routine) {
    if (!Engine::HasCurrent()) return 0;
    return Engine::Current().scheduler().Start(this, std::move(routine));
}

void Component::StopCoroutine(RoutineId id) {
    if (Engine::HasCurrent()) Engine::Current().scheduler().Stop(id);
}

void Component::StopAllCoroutines() {
    if (Engine::HasCurrent()) Engine::Current().scheduler().StopAll(this);
}

const TypeInfo* Component::Info() const { return Reflect::Find(TypeName()); }

std::string Component::Describe() const {
    return std::string(TypeName()) + " on " + (gameObject_ ? gameObject_->Path() : std::string("(no object)"));
}

void ReportFault(const Component* component, std::string_view where, std::exception_ptr error) {
    const std::string who = component ? component->Describe() : std::string("(destroyed component)");
    std::string what;
    bool authoring = false;
    try {
        // Needs a non-null exception pointer; Guarded and Engine::Dispatch both take theirs inside
        // a catch block, where one exists.
        std::rethrow_exception(error);
    } catch (const AuthoringFault& fault) {
        what = fault.what;
        authoring = true;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
        what = "unknown error";
    }
    const std::string line = (authoring ? "authoring fault: " : "error: ") + who + ", in " + std::string(where) + ": " + what;
    Log::Get().Once(authoring ? LogLevel::Warning : LogLevel::Error, line, line);
}

}  // namespace kd
