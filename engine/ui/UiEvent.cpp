/*
 * Turns a handler call stored as data into an effect on a live object, and remembers which widget
 * is firing. InvokeCall finds the target again on every firing, then takes one of three routes:
 * SetActive on the object itself, a write to a reflected field, or a registered operation. Each
 * route prefers the event's value when its kind fits and otherwise uses the argument stored in the
 * call. Calls that cannot be resolved end in one logging helper that makes InvokeCall return
 * false.
 */
#include "engine/ui/UiEvent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace kd {

KD_REGISTER_RECORD(UiCall, "UiCall") {
    t.Field("target", &UiCall::target);
    t.Field("component", &UiCall::component);
    t.Field("method", &UiCall::method);
    t.Field("field", &UiCall::field);
    t.Field("intArgument", &UiCall::intArgument);
    t.Field("floatArgument", &UiCall::floatArgument);
    t.Field("boolArgument", &UiCall::boolArgument);
    t.Field("stringArgument", &UiCall::stringArgument);
    t.Field("objectArgument", &UiCall::objectArgument);
}

namespace {

// Written only by SenderScope. InvokeCall leaves it alone, so a call made outside an event does
// not change what CurrentSender returns.
const Component* currentSender = nullptr;

// The numbers are positions in OpArg's list of alternatives, so reordering that list means
// changing them here. Index 0, the empty value, falls to None.
ArgKind KindOf(const OpArg& value) {
    switch (value.index()) {
        case 1: return ArgKind::Int;
        case 2: return ArgKind::Float;
        case 3: return ArgKind::Bool;
        case 4: return ArgKind::String;
        case 5: return ArgKind::Object;
        default: return ArgKind::None;
    }
}

OpArg StaticArgument(const UiCall& call, ArgKind kind) {
    switch (kind) {
        case ArgKind::Int: return call.intArgument;
        case ArgKind::Float: return call.floatArgument;
        case ArgKind::Bool: return call.boolArgument;
        case ArgKind::String: return call.stringArgument;
        case ArgKind::Object: return call.objectArgument.Get();
        case ArgKind::None: break;
    }
    return {};
}

}  // namespace

const Component* CurrentSender() { return currentSender; }

// Each scope keeps the sender it replaced, so scopes nest like a stack: if A's handler fires B,
// previous_ holds A and the destructor puts A back, also when an exception unwinds.
detail::SenderScope::SenderScope(const Component* sender) : previous_(currentSender) { currentSender = sender; }
detail::SenderScope::~SenderScope() { currentSender = previous_; }

bool InvokeCall(const UiCall& call, const Component* sender, const std::string& where, const OpArg& value) {
    const std::string site = (sender ? sender->Describe() : std::string("(widget)")) + ": " + where;
    // The key joins site and message, so one broken binding warns once for each distinct fault
    // instead of on each firing.
    auto fault = [&](const std::string& what) {
        Log::Get().Once(LogLevel::Warning, site + what, "authoring fault: " + site + ": " + what);
        return false;
    };
    GameObject* target = call.target.Get();
    if (!target) return fault("target is empty");
    if (call.component == "GameObject") {
        if (call.method != "SetActive") return fault("GameObject has no operation '" + call.method + "' (only SetActive)");
        // A toggle's new value wins over the stored argument: switched on, it shows the target
        // even with boolArgument false. A click carries no value and uses boolArgument.
        const bool active = KindOf(value) == ArgKind::Bool ? std::get<bool>(value) : call.boolArgument;
        target->SetActive(active);
        return true;
    }
    Component* component = target->GetComponent(call.component);
    if (!component) return fault("no " + call.component + " on " + target->Path());
    const TypeInfo* info = component->Info();
    // A non-empty field name takes precedence; method is then not looked at.
    if (!call.field.empty()) {
        const FieldInfo* field = info ? info->FindField(call.field) : nullptr;
        if (!field) return fault(call.component + " has no field '" + call.field + "'");
        void* address = field->address(component);
        // The kind decides the cast, so it must match the member's real C++ type. Values are not
        // converted: a float event bound to an int field writes intArgument.
        switch (field->type->kind) {
            case Kind::Bool: *static_cast<bool*>(address) = KindOf(value) == ArgKind::Bool ? std::get<bool>(value) : call.boolArgument; break;
            case Kind::Int: *static_cast<int*>(address) = KindOf(value) == ArgKind::Int ? std::get<int>(value) : call.intArgument; break;
            case Kind::Float: *static_cast<float*>(address) = KindOf(value) == ArgKind::Float ? std::get<float>(value) : call.floatArgument; break;
            case Kind::String: *static_cast<std::string*>(address) = KindOf(value) == ArgKind::String ? std::get<std::string>(value) : call.stringArgument; break;
            default: return fault(field->qualified + " is not a bool, int, float or string field");
        }
        // Runs after the write, so the component can react to the new value.
        if (field->afterSet) Guarded(component, where, [&] { field->afterSet(component); });
        return true;
    }
    const OpInfo* op = info ? info->FindOp(call.method) : nullptr;
    if (!op) return fault(call.component + " has no operation '" + call.method + "'");
    // The operation's declared kind picks the argument; one that takes none gets an empty OpArg
    // even from an event with a value.
    const OpArg arg = op->arg != ArgKind::None && KindOf(value) == op->arg ? value : StaticArgument(call, op->arg);
    Guarded(component, where, [&] { op->call(component, arg); });
    // True means the call was resolved, whatever happened inside the guarded operation.
    return true;
}

}  // namespace kd
