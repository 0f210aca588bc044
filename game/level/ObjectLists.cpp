#include "game/level/ObjectLists.h"

namespace kinday {

void ActivateAll(const ObjectList& objects) {
    for (const auto& object : objects) object->SetActive(true);
}

void DeactivateAll(const ObjectList& objects) {
    for (const auto& object : objects) object->SetActive(false);
}

void ApplyLists(const ObjectList& enables, const ObjectList& disables) {
    ActivateAll(enables);
    DeactivateAll(disables);
}

}  // namespace kinday
