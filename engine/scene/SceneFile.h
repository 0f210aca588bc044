// Scene and prefab files: JSON (comments allowed) describing a tree of objects and their components.
//
//   {
//     "name": "MainMenu",
//     "objects": [
//       { "name": "Canvas", "id": "canvas", "tag": "Untagged", "active": true,
//         "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//         "components": [ { "type": "MainMenu", "enabled": true, "sceneToLoad": "LevelSelector",
//                           "LoadNext": "Canvas/Loading" } ],
//         "children": [ ... ] },
//       { "prefab": "prefabs/Door.json", "name": "FrontDoor", "position": [4, 0, 2],
//         "overrides": { "": { "DoorManager": { "OpenTime": 2 } }, "Hinge": { "active": false } } }
//     ]
//   }
//
// A prefab file holds one object (with its subtree) under "object". Inside a prefab, references are
// paths relative to the prefab's root ("" or "." is the root itself); in a scene, paths start at the
// scene's roots. "#id" names the object with that "id" in the same file; a path starting with "/" is
// always from the scene's roots. Building happens in two passes: every object and component is
// created first, then fields are read, so a reference may point forward.
//
// Every fault is collected, never thrown: "file: object/path: Component.field: what is wrong".
// Whatever can be built is built, within bounds no real scene comes near: a prefab that includes
// itself (directly or through others) is a fault, objects nest at most 200 deep, and one file builds
// at most 250000 objects.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/scene/Value.h"

namespace kd {

struct SceneFault {
    std::string file;        // relative to the content root where possible
    std::string objectPath;  // "Canvas/Panel/OkButton"; empty for file-level faults
    std::string component;   // "MainMenu"; empty for object-level faults
    std::string field;       // "LoadNext", "Dialogues[2].Speaker"; empty when not about a field
    std::string message;
    std::string Format() const;
};

struct BuiltScene {
    std::string name;
    std::vector<std::unique_ptr<GameObject>> roots;  // detached: no engine, not yet awake
    std::vector<SceneFault> faults;
    bool parsed = false;  // false: the file could not be read or is not valid JSON; nothing built
};

class SceneBuilder {
public:
    explicit SceneBuilder(std::string contentRoot);

    // Builds a scene file (absolute, or relative to the content root). `progress`, when given, goes
    // from 0 to 1 as objects are built. Safe to run off the game thread.
    BuiltScene BuildFile(const std::string& file, std::atomic<float>* progress = nullptr);
    // Builds from JSON text; `file` names it in faults.
    BuiltScene BuildText(const std::string& text, const std::string& file, std::atomic<float>* progress = nullptr);
    // Builds a prefab file's object tree (validator).
    BuiltScene BuildPrefab(const std::string& file);

private:
    struct Impl;
    std::string contentRoot_;
};

// Parses JSON with comments; on failure returns false and sets `error` to "line L, column C: what"
// (whatever the library refused: syntax, a number out of range, text that is not UTF-8, or brackets
// nested deeper than 512). Every JSON reader of the game goes through here.
bool ParseJson(const std::string& text, Json& out, std::string& error);
// Reads and parses a file of JSON with comments (a regular file of at most 64 MiB); `error` is
// "cannot read FILE" (with the reason when it is not a missing file) or the parse error.
bool ParseJsonFile(const std::string& file, Json& out, std::string& error);

}  // namespace kd
