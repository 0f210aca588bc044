#include "engine/ui/CanvasGroup.h"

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
            state.refusing = object;
        }
        if (!g->blocksRaycasts && state.blocksRaycasts) {
            state.blocksRaycasts = false;
            state.passing = object;
        }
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
