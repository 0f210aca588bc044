/*
 * Switches whole lists of objects on or off, and measures UTF-8 characters for text that is typed
 * out.
 */
#include "game/level/ObjectLists.h"

#include <algorithm>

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

size_t Utf8CharacterLength(const std::string& text, size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    // The lead byte gives the length: 0xC3 means 2, 0xE2 means 3. A stray continuation byte such
    // as 0x82 counts as 1, so a caller still moves forward.
    const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return std::min(length, text.size() - at);
}

}  // namespace kinday
