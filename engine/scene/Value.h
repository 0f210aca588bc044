// Reading and writing reflected values as JSON: the one place that knows how scene data, prefab
// overrides and the automation driver spell a Vec3, a colour, a reference or an asset path.
//
//   bool, int, float, string   as JSON
//   Vec2 / Vec3 / Vec4         [x, y, z] (or {"x": .., "y": .., "z": ..})
//   Quat                       [x, y, z] Euler degrees, or [x, y, z, w]
//   Color                      [r, g, b] / [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa"
//   object reference           "Path/From/Root", "#id" (an object's "id" in the same file), or null
//   component reference        the path of the object that carries it
//   asset                      a path inside the content folder ("sprites/ok.png")
//   enum                       the value's name
//   record                     {"Field": value, ...}
//   array                      [value, ...]
#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Reflect.h"

namespace kd {

using Json = nlohmann::ordered_json;  // keeps file order: fields apply and faults list in the order written

struct ValueContext {
    // Resolves an object path; sets `error` and returns null when nothing (or several) match.
    std::function<GameObject*(const std::string& path, std::string& error)> resolve;
    std::string contentRoot;  // where asset paths must point inside
    // A fault at `where` (a field path such as "Dialogues[2].Speaker" relative to the value read).
    std::function<void(const std::string& where, const std::string& message)> fault;
};

// Reads `json` into the value of type `type` at `value`. Faults are reported through `ctx` and the
// value is left as it was; returns false when anything was wrong.
bool ReadValue(const TypeDesc* type, void* value, const Json& json, const ValueContext& ctx,
               const std::string& where, const char* refSite);

// A JSON number as a float when it is finite and within a float's range, or as an int when it is a
// whole number within an int's range; false otherwise (the conversion itself would be undefined).
bool AsFloat(const Json& j, float& out);
bool AsInt(const Json& j, int& out);

// The JSON form of a value (references as paths, null when empty).
Json WriteValue(const TypeDesc* type, const void* value);

// Checks an asset path: relative, no "..", inside the root, the file exists, the extension fits.
// Returns an empty string when the path is good, else what is wrong.
std::string CheckAssetPath(const TypeDesc* type, const std::string& path, const std::string& contentRoot);

}  // namespace kd
