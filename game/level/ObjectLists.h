// Helpers every level component shares: switching authored object lists, reaching an authored table
// by index without running past its end, and finding the scene's single instance of a component.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace kinday {

using ObjectList = std::vector<kd::Ref<kd::GameObject>>;

// Activates every object of `objects`, first to last.
void ActivateAll(const ObjectList& objects);
// Deactivates every object of `objects`, first to last.
void DeactivateAll(const ObjectList& objects);
// The game's one rule for a pair of lists: activate all of `enables`, then deactivate all of
// `disables`, so an object in both ends inactive.
void ApplyLists(const ObjectList& enables, const ObjectList& disables);

// Bytes of the UTF-8 character that starts at `at` in `text` (never past its end), so text typed
// letter by letter never shows half a character.
size_t Utf8CharacterLength(const std::string& text, size_t at);

// Entry `index` of an authored table; an index outside it is an authoring fault naming `table`,
// never a read past the end.
template <class T>
T& At(std::vector<T>& table, int index, const char* tableName) {
    if (index < 0 || static_cast<size_t>(index) >= table.size())
        throw kd::AuthoringFault{std::string(tableName) + " has no entry " + std::to_string(index) + " (it holds " +
                                 std::to_string(table.size()) + ")"};
    return table[static_cast<size_t>(index)];
}

// The scene's single T, inactive objects included; an authoring fault when there is none.
template <class T>
T* TheOne() {
    kd::Ptr<T> found = kd::FindObjectOfType<T>(true);
    if (!found) kd::ThrowEmptyRef(nullptr, T::StaticTypeName());
    return found.Get();
}

}  // namespace kinday
