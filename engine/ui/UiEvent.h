// Handler lists of widgets (a button's onClick, a toggle's onValueChanged).
//
// Two kinds of handler live in one list:
//   - calls bound by name in scene data, resolved through reflection each time they fire:
//       "onClick": [{"target": "GameManager", "component": "GameManager", "method": "LoadLevel",
//                    "intArgument": 2}]
//     "component": "GameObject" with "method": "SetActive" (a bool argument) shows or hides the
//     target object. "field" in place of "method" writes a bool, int, float or string field of the
//     component from the argument of its type ({"component": "Scanner", "field": "Scanning",
//     "boolArgument": true}). For a value-changed event, a call whose operation takes the event's value type
//     (bool for a toggle, float for a scrollbar, string for an input field) receives the new value;
//     any other call gets its own argument field.
//   - handlers added by code, each with an owner component; once the owner is destroyed the handler
//     is dropped and never called again. A null owner ties the handler to the widget itself.
// Scene-bound calls fire first, in order, then code handlers in the order they were added. A fault
// inside a handler is logged (once per message) and the rest still run.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace kd {

struct UiCall {
    Ref<GameObject> target;        // the object carrying the component
    std::string component;         // registered type name, or "GameObject"
    std::string method;            // registered operation name
    std::string field;             // instead of a method: a bool, int, float or string field set to the argument
    int intArgument = 0;           // the argument for an operation taking int ...
    float floatArgument = 0;       // ... float
    bool boolArgument = false;     // ... bool
    std::string stringArgument;    // ... string
    Ref<GameObject> objectArgument;  // ... GameObject
};

// Runs one scene-bound call from `sender`'s handler list `where` ("onClick[0]"); `value`, when not
// monostate, goes to an operation taking that kind of argument. Returns false (and logs once) when the
// call cannot be resolved.
bool InvokeCall(const UiCall& call, const Component* sender, const std::string& where, const OpArg& value);

// The widget whose handlers are firing now, null outside them: an operation that several buttons
// call can tell which one the player pressed.
const Component* CurrentSender();

namespace detail {
// Marks `sender` as the current one for its scope; nested events restore the outer sender.
class SenderScope {
public:
    explicit SenderScope(const Component* sender);
    ~SenderScope();
    SenderScope(const SenderScope&) = delete;
    SenderScope& operator=(const SenderScope&) = delete;

private:
    const Component* previous_;
};
}  // namespace detail

template <class... Args>
class UiEvent {
    static_assert(sizeof...(Args) <= 1, "a UI event carries at most one value");

public:
    std::vector<UiCall> calls;  // bound in scene data

    // Adds a code handler owned by `owner` (null: lives as long as the widget).
    void AddListener(const Component* owner, std::function<void(Args...)> fn) {
        listeners_.push_back({owner ? owner->GetHandle() : Handle{}, owner != nullptr, std::move(fn)});
    }
    void RemoveAllListeners() { listeners_.clear(); }
    // Code handlers whose owners are still alive.
    size_t ListenerCount() const {
        size_t n = 0;
        for (const Listener& l : listeners_) n += Alive(l);
        return n;
    }

    // Fires every handler; `sender` is the widget, `name` its event field ("onClick").
    void Invoke(const Component* sender, std::string_view name, Args... args) {
        detail::SenderScope scope(sender);
        OpArg value;
        if constexpr (sizeof...(Args) == 1) value = OpArg(args...);
        for (size_t i = 0; i < calls.size(); ++i)
            InvokeCall(calls[i], sender, std::string(name) + "[" + std::to_string(i) + "]", value);
        // Handlers may add handlers (those wait for the next time) or fire this event again; dead
        // ones are swept only by the outermost call, so no index shifts under a running loop.
        ++depth_;
        const size_t n = listeners_.size();
        for (size_t i = 0; i < n && i < listeners_.size(); ++i) {
            if (!Alive(listeners_[i])) continue;
            auto fn = listeners_[i].fn;
            Guarded(sender, name, [&] { fn(args...); });
        }
        if (--depth_ == 0) std::erase_if(listeners_, [](const Listener& l) { return !Alive(l); });
    }

private:
    struct Listener {
        Handle owner;
        bool owned;
        std::function<void(Args...)> fn;
    };
    static bool Alive(const Listener& l) { return !l.owned || Object::Resolve(l.owner) != nullptr; }
    std::vector<Listener> listeners_;
    int depth_ = 0;
};

// Registers `member` (a UiEvent) as the scene field `name`: its list of bound calls.
template <class C, class E>
void EventField(TypeBuilder<C>& t, const char* name, E C::*member) {
    FieldInfo f;
    f.name = name;
    f.qualified = t.Info().name + "." + name;
    f.type = TypeOf<std::vector<UiCall>>();
    f.address = [member](void* instance) -> void* { return &(static_cast<C*>(instance)->*member).calls; };
    t.Info().fields.push_back(std::move(f));
}

}  // namespace kd
