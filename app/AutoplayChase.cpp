/*
 * Judges trigger components and volumes by comparing type names and reading reflected fields named
 * in the game tables. The functions keep no state, so each answer holds only for the scene at the
 * time of the call.
 */
#include "app/AutoplayChase.h"

#include <string_view>

#include "app/AutoplayGame.h"
#include "app/AutoplayRoute.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace kd::autoplay {

namespace {

const FieldInfo* FieldOf(const Component& c, const char* name) { return c.Info() ? c.Info()->FindField(name) : nullptr; }

}  // namespace

bool AnswersThePlayer(const Component& component, const GameObject* player) {
    const std::string_view type = component.TypeName();
    for (const char* other : game::kOthersVolumes)
        if (type == other) return false;
    for (const GameThing& one : game::kOneCharacterVolumes) {
        if (type != one.type) continue;
        const FieldInfo* field = FieldOf(component, one.field);
        // A field that is missing or not an object reference rules the volume out, and so do an
        // empty reference and a null player.
        if (!field || field->type->kind != Kind::ObjectRef) return false;
        const Object* character = static_cast<RefBase*>(field->address(const_cast<Component*>(&component)))->GetObject();
        return player && character == player;
    }
    // A type in neither table counts as meant for the player.
    return true;
}

bool TargetMoved(const Collider& target, Vec3 plannedCentre) {
    const Vec3 now = VolumeCentre(target);
    // Height is left out: 0.5 m along both x and z is about 0.71 m and calls for a new plan, a
    // pure rise does not.
    return Vec3::Magnitude(Vec3{now.x - plannedCentre.x, 0, now.z - plannedCentre.z}) > kChaseReplanMetres;
}

std::string ReachedChore(const GameObject& volume) {
    for (const auto& c : volume.Components()) {
        if (std::string_view(c->TypeName()) != game::kTraySpot.type) continue;
        const FieldInfo* drop = FieldOf(*c, game::kTraySpot.field);
        const bool down = drop && drop->type->kind == Kind::Bool && *static_cast<const bool*>(drop->address(c.get()));
        return (down ? "set the tray down at " : "took up the tray at ") + volume.Path();
    }
    return {};
}

}  // namespace kd::autoplay
