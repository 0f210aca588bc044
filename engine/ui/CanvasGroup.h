// A panel group: opacity and input acceptance for everything under its object. Nested groups combine
// (opacities multiply, the flags must all be on) unless a group ignores the groups above it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace kd {

class GameObject;

class CanvasGroup : public Component {
    KD_COMPONENT(CanvasGroup)
public:
    float alpha = 1;               // 0..1, multiplies the opacity of everything drawn inside
    bool interactable = true;      // false: widgets inside take no presses, clicks or drags
    bool blocksRaycasts = true;    // false: presses pass through everything inside to what is behind
    bool ignoreParentGroups = false;
};

// The combined effect of the enabled groups on `object` and its parents.
struct GroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    const GameObject* refusing = nullptr;  // the nearest object whose group turns interactable off
    const GameObject* passing = nullptr;   // the nearest object whose group turns blocksRaycasts off
};

// Folds the enabled groups on `object` (only that object) into `state`; returns true when one of
// them ignores the groups above, so a walk up the parents can stop.
bool ApplyGroups(const GameObject* object, GroupState& state);
// The combined state for `object`, walking up its parents.
GroupState GroupStateOf(const GameObject* object);

// A timed routine (co_await it, or start it) that moves `group`'s alpha from `from` to `to` over
// `seconds` of scaled game time, a step each frame, so it takes the same time at any frame rate.
// It sets `from` at once (an empty group is an authoring fault there) and reaches `to` exactly in
// the first frame at or past the duration. The group is looked up again after every wait: if it
// has been destroyed meanwhile, the fade ends quietly.
Routine FadeAlpha(Ref<CanvasGroup> group, float from, float to, float seconds);

}  // namespace kd
