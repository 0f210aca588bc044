// The base of every component: engine services (texts, colliders, agents) and gameplay roles alike.
//
// Lifecycle, as the engine calls it (see docs/engine.md for the whole frame):
//   Awake      once, when the component's object is first active in the hierarchy (at once for a
//              component added to an active object; at activation for one created inactive). In a
//              batch (a scene load, an activation of a subtree) every Awake runs before any OnEnable,
//              parents before children, components in their order on the object.
//   OnEnable   each time the component becomes enabled while its object is active in the hierarchy.
//   Start      once in the component's life, at the next start point of the frame loop after it was
//              first enabled and active (before its first Update, FixedUpdate or LateUpdate), in the
//              order the components were enabled. Not again after deactivation and reactivation.
//   Update / LateUpdate / FixedUpdate   each frame (each fixed step) while enabled and active.
//   OnDisable  when it stops being enabled-and-active (disabled, deactivated, destroyed).
//   OnDestroy  once, when the object or component is really deleted at the end of the frame, if it
//              had woken.
// Trigger and collision hooks are fired by the physics service after each fixed step, the pointer
// and drag hooks by the user-interface service.
//
// Timed routines and delayed calls belong to the component that started them. They keep running
// while the component is disabled or its object inactive (the game relies on routines that deactivate
// their own object and go on), and end when the component is destroyed or StopAllCoroutines /
// CancelInvoke is called.
#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/Routine.h"

namespace kd {

class Collider;
struct Collision;
struct PointerEvent;
class GameObject;
class Engine;

class Component : public Object {
public:
    static const char* StaticTypeName() { return "Component"; }
    const char* TypeName() const override { return "Component"; }

    Component() = default;
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    // Shorthands for the object's name and tag.
    const std::string& name() const;
    bool CompareTag(std::string_view tag) const;

    bool Enabled() const { return enabled_; }
    // Enables or disables the component, firing OnEnable / OnDisable when its object is active.
    void SetEnabled(bool enabled);
    // Enabled, its object active in the hierarchy, and not being destroyed.
    bool IsActiveAndEnabled() const;

    // Hooks. Overriding Update, LateUpdate or FixedUpdate enrols the type in that dispatch list; a
    // type that doesn't override one costs nothing for it.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerStay(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnPointerDown(const PointerEvent& /*e*/) {}
    virtual void OnPointerUp(const PointerEvent& /*e*/) {}
    virtual void OnPointerClick(const PointerEvent& /*e*/) {}
    virtual void OnBeginDrag(const PointerEvent& /*e*/) {}
    virtual void OnDrag(const PointerEvent& /*e*/) {}
    virtual void OnEndDrag(const PointerEvent& /*e*/) {}
    virtual void OnDrop(const PointerEvent& /*e*/) {}

    // Timed routines: starting one runs it at once up to its first wait.
    RoutineId StartCoroutine(Routine routine);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();

    // Delayed calls of this component's registered operations, by name, after `seconds` of scaled
    // time. An unknown name is an authoring fault: logged once, nothing scheduled.
    void Invoke(std::string_view op, float seconds);
    void CancelInvoke();
    void CancelInvoke(std::string_view op);
    bool IsInvoking(std::string_view op) const;

    // The type's reflection entry (fields and operations).
    const TypeInfo* Info() const;
    // "GameManager on Canvas/Panel": how faults name a component.
    std::string Describe() const;

    // The hooks the component's type overrides (HookBits).
    uint32_t Hooks() const { return hooks_; }
    // Its type does something when a collider enters a trigger on its object (overrides OnTriggerEnter).
    bool ReactsToTriggerEntry() const { return hooks_ & kHookTriggerEnter; }

    // For builders of objects not yet in a live scene.
    void SetEnabledDetached(bool enabled) { enabled_ = enabled; }

private:
    friend class GameObject;
    friend class Engine;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledLive_ = false;  // OnEnable fired and no OnDisable since: the component is in its lists
    bool startPending_ = false;
    bool destroying_ = false;
    uint32_t hooks_ = 0;
    int listIndex_[3] = {-1, -1, -1};  // position in the Update / LateUpdate / FixedUpdate lists
};

// Logs a fault raised inside a component's hook, routine, delayed call or handler, once per distinct
// message: an empty reference is an authoring fault (named with the component and field), anything
// else is logged as an error. The frame goes on.
void ReportFault(const Component* component, std::string_view where, std::exception_ptr error);

template <class F>
void Guarded(const Component* component, std::string_view where, F&& f) {
    try {
        f();
    } catch (...) {
        ReportFault(component, where, std::current_exception());
    }
}

template <class T>
constexpr uint32_t HooksOf() {
    uint32_t hooks = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) hooks |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) hooks |= kHookLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) hooks |= kHookFixedUpdate;
    using PointerHook = void (Component::*)(const PointerEvent&);
    if constexpr (!std::is_same_v<decltype(&T::OnPointerDown), PointerHook>) hooks |= kHookPointerDown;
    if constexpr (!std::is_same_v<decltype(&T::OnPointerUp), PointerHook>) hooks |= kHookPointerUp;
    if constexpr (!std::is_same_v<decltype(&T::OnPointerClick), PointerHook>) hooks |= kHookPointerClick;
    if constexpr (!std::is_same_v<decltype(&T::OnBeginDrag), PointerHook>) hooks |= kHookBeginDrag;
    if constexpr (!std::is_same_v<decltype(&T::OnDrag), PointerHook>) hooks |= kHookDrag;
    if constexpr (!std::is_same_v<decltype(&T::OnEndDrag), PointerHook>) hooks |= kHookEndDrag;
    if constexpr (!std::is_same_v<decltype(&T::OnDrop), PointerHook>) hooks |= kHookDrop;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), void (Component::*)(Collider*)>) hooks |= kHookTriggerEnter;
    return hooks;
}

}  // namespace kd
