/*
 * Folds panel groups into one opacity and input state, and fades a group over time. GroupStateOf
 * walks upward from the object, letting ApplyGroups fold each level into the same GroupState until
 * a group cuts the walk short. FadeAlpha only writes the alpha field, which a later fold picks up.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace kd {

KD_REGISTER(CanvasGroup) {
    t.Field("alpha", &CanvasGroup::alpha);
    t.Field("interactable", &CanvasGroup::interactable);
    t.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    t.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

bool ApplyGroups(const GameObject* object, GroupState& state) {
    bool stop = false;
    for (CanvasGroup* g : object->GetComponents<CanvasGroup>()) {
        if (!g->Enabled()) continue;
        state.alpha *= Mathf::Clamp01(g->alpha);
        if (!g->interactable && state.interactable) {
            state.interactable = false;
            // Set only on the first flip, so on an upward walk the nearest object wins.
            state.refusing = object;
        }
        if (!g->blocksRaycasts && state.blocksRaycasts) {
            state.blocksRaycasts = false;
            state.passing = object;
        }
        // The loop still goes on: other groups on this object count too.
        stop = stop || g->ignoreParentGroups;
    }
    return stop;
}

GroupState GroupStateOf(const GameObject* object) {
    GroupState state;
    for (const GameObject* o = object; o; o = o->Parent())
        if (ApplyGroups(o, state)) break;
    return state;
}

}  // namespace kd

namespace kd {

Routine FadeAlpha(Ref<CanvasGroup> group, float from, float to, float seconds) {
    group->alpha = from;
    float elapsed = 0;
    while (elapsed < seconds) {
        co_await NextFrame{};
        if (!group) co_return;
        elapsed += Time::deltaTime();
        const float t = seconds > 0 ? std::min(1.0f, elapsed / seconds) : 1.0f;
        // From 1 to 0 over 0.5 s with 0.2 s frames: 0.6, 0.2, then 0.
        group->alpha = from + (to - from) * t;
    }
    group->alpha = to;
}

}  // namespace kd
