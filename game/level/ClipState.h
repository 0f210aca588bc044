// An authored clip names an animation state: components that hold a clip never play the clip
// itself, they play the state of the same name on the character's state machine.
#pragma once

#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"

namespace kinday {

// The animation state an authored clip names: the clip's own name.
std::string StateName(const kd::Asset<kd::AnimationClip>& clip);
// Plays, on `animator`, the state named like `clip`.
void PlayClipState(kd::Animator& animator, const kd::Asset<kd::AnimationClip>& clip);

}  // namespace kinday
