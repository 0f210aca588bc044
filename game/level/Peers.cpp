/*
 * Reaches components, operations and fields by registered name instead of by C++ type. Peer builds
 * on FindPeer, while CallOp and PeerFieldAddress search the component's type info; when these
 * three find no match they throw an AuthoringFault naming what was wanted. The clip helpers turn
 * an asset into the name of the animator state to play.
 */
#include "game/level/Peers.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Engine.h"

namespace kinday {

kd::Component* FindPeer(const kd::GameObject& object, std::string_view type) { return object.GetComponent(type); }

kd::Component& Peer(const kd::GameObject& object, std::string_view type) {
    kd::Component* found = FindPeer(object, type);
    if (!found) throw kd::AuthoringFault{"no " + std::string(type) + " on " + object.Path()};
    return *found;
}

void CallOp(kd::Component& component, std::string_view op) {
    const kd::OpInfo* info = component.Info() ? component.Info()->FindOp(op) : nullptr;
    // An operation that takes an argument is refused too, since the call below passes an empty
    // one.
    if (!info || info->arg != kd::ArgKind::None)
        throw kd::AuthoringFault{std::string(component.TypeName()) + " has no operation " + std::string(op)};
    info->call(&component, {});
}

namespace detail {
void* PeerFieldAddress(kd::Component& component, std::string_view field, const kd::TypeDesc* expected) {
    const kd::FieldInfo* info = component.Info() ? component.Info()->FindField(field) : nullptr;
    if (!info) throw kd::AuthoringFault{std::string(component.TypeName()) + " has no field " + std::string(field)};
    // Compared by description: the same C++ type described in another library is still the same field.
    if (kd::DescribeType(info->type) != kd::DescribeType(expected))
        throw kd::AuthoringFault{info->qualified + " is " + kd::DescribeType(info->type) + ", not " + kd::DescribeType(expected)};
    // The address comes back untyped; the type check above is what makes the cast to T in
    // PeerField valid.
    return info->address(&component);
}
}  // namespace detail

std::string StateName(const kd::Asset<kd::AnimationClip>& clip) {
    // A clip that does not load still gets a name, taken from its path.
    if (auto loaded = kd::AnimationSystem::Of(kd::Engine::Current()).LoadClip(clip.path)) return loaded->name;
    return kd::ClipNameFromPath(clip.path);
}

void PlayClipState(kd::Animator& animator, const kd::Asset<kd::AnimationClip>& clip) { animator.Play(StateName(clip)); }

}  // namespace kinday
