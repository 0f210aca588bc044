// Components the level flow calls whose types have not landed yet (the car seats, the racers, the
// eye-blink scene). They are reached through the reflection table by their registered names, so each
// works as soon as its type is linked in; types that exist are called directly. Also the playing of
// an authored clip as the state of the same name.
#pragma once

#include <string>
#include <string_view>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"

namespace kinday {

// The first component of registered type `type` on `object`, or null.
kd::Component* FindPeer(const kd::GameObject& object, std::string_view type);
// The same, an authoring fault when it is missing.
kd::Component& Peer(const kd::GameObject& object, std::string_view type);
// Calls the registered operation `op` (no argument) of `component`; an unknown one is an authoring fault.
void CallOp(kd::Component& component, std::string_view op);

// The registered field `field` of `component`, which must hold a T; anything else is an authoring fault.
template <class T>
T& PeerField(kd::Component& component, std::string_view field);

// The animation state an authored clip names: the clip's own name.
std::string StateName(const kd::Asset<kd::AnimationClip>& clip);
// Plays, on `animator`, the state named like `clip`.
void PlayClipState(kd::Animator& animator, const kd::Asset<kd::AnimationClip>& clip);

namespace detail {
void* PeerFieldAddress(kd::Component& component, std::string_view field, const kd::TypeDesc* expected);
}

template <class T>
T& PeerField(kd::Component& component, std::string_view field) {
    return *static_cast<T*>(detail::PeerFieldAddress(component, field, kd::TypeOf<T>()));
}

}  // namespace kinday
