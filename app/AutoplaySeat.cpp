/*
 * Decides whom a trigger volume is meant for by looking up a string field on its sitter component
 * through the engine's type information and comparing it with the player's name.
 */
#include "app/AutoplaySeat.h"

#include <string>
#include <string_view>

#include "app/AutoplayGame.h"
#include "engine/core/GameObject.h"

namespace kd::autoplay {

bool ForSomeoneElse(const GameObject& volume, const GameObject* player) {
    for (const auto& c : volume.Components()) {
        if (std::string_view(c->TypeName()) != game::kSeatSitter.type) continue;
        const FieldInfo* field = c->Info() ? c->Info()->FindField(game::kSeatSitter.field) : nullptr;
        if (!field || field->type->kind != Kind::String) continue;
        const auto& sitter = *static_cast<const std::string*>(field->address(c.get()));
        // The first component with a readable name decides. Without a player, such a volume counts
        // as someone else's.
        return !player || sitter != player->name;
    }
    return false;
}

}  // namespace kd::autoplay
