/*
 * Recognises a door component by comparing its type name exactly with the entries of
 * game::kPassages.
 */
#include "app/AutoplayDoors.h"

#include <string_view>

#include "app/AutoplayGame.h"
#include "engine/core/Component.h"

namespace kd::autoplay {

bool IsPassage(const Component& component) {
    for (const char* door : game::kPassages)
        if (std::string_view(component.TypeName()) == door) return true;
    return false;
}

}  // namespace kd::autoplay
