/*
 * Turns a clip reference into a state name, from the loaded clip or failing that from its path,
 * and plays that state.
 */
#include "game/level/ClipState.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Engine.h"

namespace kinday {

std::string StateName(const kd::Asset<kd::AnimationClip>& clip) {
    if (auto loaded = kd::AnimationSystem::Of(kd::Engine::Current()).LoadClip(clip.path)) return loaded->name;
    return kd::ClipNameFromPath(clip.path);
}

void PlayClipState(kd::Animator& animator, const kd::Asset<kd::AnimationClip>& clip) { animator.Play(StateName(clip)); }

}  // namespace kinday
