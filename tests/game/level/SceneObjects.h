// Adds objects, written as JSON text, to a scene's JSON before it loads: the small fixtures of the
// statements, tutorial, activity, door and rating tests.
#pragma once

#include <string>

#include "engine/scene/SceneFile.h"
#include "game/level/LevelWorld.h"

namespace kinday::test {

// Appends the object `objectJson` to the children of the object at `parentPath` (a scene root when empty).
inline void AddObject(kd::Json& scene, const std::string& parentPath, const std::string& objectJson) {
    kd::Json object;
    std::string error;
    if (!kd::ParseJson(objectJson, object, error)) throw std::runtime_error("fixture object: " + error);
    kd::Json& list = parentPath.empty() ? scene["objects"] : ObjectJson(scene, parentPath)["children"];
    list.push_back(std::move(object));
}

// A trigger box of 2 m on each side, centred one metre up, at `x, z`, carrying `component`.
inline std::string TriggerAt(const std::string& name, float x, float z, const std::string& component, bool active = true) {
    return R"({"name": ")" + name + R"(", "active": )" + (active ? "true" : "false") + R"(, "position": [)" + std::to_string(x) +
           ", 0, " + std::to_string(z) + R"(], "components": [{"type": "BoxCollider", "isTrigger": true, "center": [0, 1, 0], "size": [2, 2, 2]}, )" +
           component + "]}";
}

}  // namespace kinday::test
