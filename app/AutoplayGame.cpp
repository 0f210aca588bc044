/*
 * Finds the game's objects by reflection and reads the list of levels from the configuration. A
 * GameThing names a component type, a reference field on it and optionally a child, and Find
 * follows these in turn.
 */
#include "app/AutoplayGame.h"

#include <algorithm>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/scene/SceneFile.h"

namespace kd::autoplay {

GameObject* Find(const Engine& engine, const GameThing& thing) {
    GameObject* found = nullptr;
    engine.ForEachComponent(false, [&](Component* c) {
        if (std::string_view(c->TypeName()) != thing.type) return true;
        const FieldInfo* field = c->Info() ? c->Info()->FindField(thing.field) : nullptr;
        // The first component of the type settles the search: a missing or unsuitable field ends
        // it with null.
        if (!field || (field->type->kind != Kind::ObjectRef && field->type->kind != Kind::ComponentRef)) return false;
        Object* target = static_cast<RefBase*>(field->address(c))->GetObject();
        // A component reference gives the object it sits on; an empty reference ends as null
        // through both casts.
        if (auto* component = dynamic_cast<Component*>(target)) found = component->gameObject();
        else found = dynamic_cast<GameObject*>(target);
        return false;
    });
    if (found && thing.child) found = found->Find(thing.child);
    return found;
}

bool Showing(const Engine& engine, const GameThing& thing) {
    GameObject* o = Find(engine, thing);
    return o && o->activeInHierarchy();
}

bool AuthoredLevels(const std::string& contentRoot, std::vector<int>& levels, std::string& error) {
    const std::string file = contentRoot + "/config/autoplay.json";
    Json json;
    if (!ParseJsonFile(file, json, error)) {
        // A "cannot read" message is passed on unchanged; others get the file name in front.
        if (error.rfind("cannot read", 0) != 0) error = file + ": " + error;
        return false;
    }
    levels.clear();
    const Json* list = json.is_object() && json.contains("levels") ? &json["levels"] : nullptr;
    if (!list || !list->is_array()) {
        error = file + ": \"levels\" must be an array of level indices";
        return false;
    }
    for (const Json& v : *list) {
        int level = -1;
        // One bad entry fails the whole list, so `levels` counts only when the result is true. An
        // empty array is accepted.
        if (!v.is_number_integer() || !AsInt(v, level) || level < 0) {
            error = file + ": \"levels\" holds " + v.dump() + ", not a level index";
            return false;
        }
        levels.push_back(level);
    }
    // unique drops only equal neighbours, so sorting comes first: 3, 1, 3 becomes 1, 3.
    std::sort(levels.begin(), levels.end());
    levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
    return true;
}

}  // namespace kd::autoplay
