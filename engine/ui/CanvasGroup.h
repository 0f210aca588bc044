// A panel group: opacity and input acceptance for everything under its object. Nested groups combine
// (opacities multiply, the flags must all be on) unless a group ignores the groups above it.
#pragma once

#include "engine/core/Component.h"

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

}  // namespace kd
