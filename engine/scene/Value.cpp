/*
 * Converts between JSON and typed C++ values in memory, guided by a TypeDesc that says what an
 * untyped pointer points to. ReadValue switches on the kind, calls itself for record fields and
 * array elements, and extends the path in `where` on the way down, so a fault names the exact
 * spot. The small readers above it only return true or false; ReadValue turns a refusal into a
 * message. WriteValue walks the same descriptions in the other direction and picks forms that
 * ReadValue accepts.
 */
#include "engine/scene/Value.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <filesystem>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace kd {

namespace {

const char* JsonTypeName(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "a bool";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return "an integer";
        case Json::value_t::number_float: return "a number";
        case Json::value_t::string: return "a string";
        case Json::value_t::array: return "an array";
        case Json::value_t::object: return "an object";
        default: return "an unsupported value";
    }
}

// Takes an array of exactly n numbers, or an object that has all n names; further keys in the
// object are ignored. On failure `out` may be partly filled ([1, "x"] leaves 1 in out[0]), so
// callers pass a local buffer and copy it only on success.
bool ReadFloats(const Json& j, float* out, size_t n, const char* const* names) {
    if (j.is_array()) {
        if (j.size() != n) return false;
        for (size_t i = 0; i < n; ++i)
            if (!AsFloat(j[i], out[i])) return false;
        return true;
    }
    if (j.is_object()) {
        for (size_t i = 0; i < n; ++i) {
            auto it = j.find(names[i]);
            if (it == j.end() || !AsFloat(*it, out[i])) return false;
        }
        return true;
    }
    return false;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool ReadColor(const Json& j, Color& c) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if (s.size() != 7 && s.size() != 9) return false;
        if (s[0] != '#') return false;
        // Alpha starts at 1 for the short form. "#FF8000" has 7 characters, so the loop runs for i
        // = 0 to 2 and gives 255, 128 and 0, or 1, about 0.502 and 0 after the division; a
        // 9-character string adds a fourth round that replaces alpha.
        float v[4] = {0, 0, 0, 1};
        for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
            int hi = HexDigit(s[1 + i * 2]), lo = HexDigit(s[2 + i * 2]);
            if (hi < 0 || lo < 0) return false;
            v[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        c = {v[0], v[1], v[2], v[3]};
        return true;
    }
    static const char* const names[] = {"r", "g", "b", "a"};
    float v[4] = {0, 0, 0, 1};
    // Only the array form may leave alpha out; an object must name all of r, g, b and a. Numbers
    // are taken as they are, without clamping to 0..1.
    if (j.is_array() && j.size() == 3 && ReadFloats(j, v, 3, names)) {
        c = {v[0], v[1], v[2], 1};
        return true;
    }
    if (!ReadFloats(j, v, 4, names)) return false;
    c = {v[0], v[1], v[2], v[3]};
    return true;
}

// For a record the name comes from its type info, when there is one, and otherwise from the
// descriptor itself.
std::string Expected(const TypeDesc* type, const Json& j) {
    std::string name = type->kind == Kind::Record && type->info ? type->info->name : type->name;
    return "expected " + name + ", got " + JsonTypeName(j);
}

}  // namespace

// A JSON number that fits a float (finite, within its range); the conversion itself would be
// undefined for 1e300.
bool AsFloat(const Json& j, float& out) {
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) return false;
    out = static_cast<float>(d);
    return true;
}

// A JSON number that is a whole number within int's range ("3", "3.0", not "3.5" or 1e20).
bool AsInt(const Json& j, int& out) {
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    // A double holds every int exactly, so the range test is exact at both ends: 2147483647 passes
    // and 2147483648 does not. It has to come before the cast, which is undefined for a value
    // outside int's range.
    if (!std::isfinite(d) || std::floor(d) != d || d < INT_MIN || d > INT_MAX) return false;
    out = static_cast<int>(d);
    return true;
}


// Returns the problem as text, or an empty string when the path is accepted. The checks on the
// text come first and the disk is asked last.
std::string CheckAssetPath(const TypeDesc* type, const std::string& path, const std::string& contentRoot) {
    namespace fs = std::filesystem;
    fs::path p(path);
    // Joining an absolute path to the content root with / would discard the root, so it is refused
    // before the join below.
    if (p.is_absolute()) return "asset path \"" + path + "\" must be relative to the content folder";
    // Compares whole path parts: "a/../b.png" is refused even though it would end up inside the
    // folder, while "a..b.png" passes.
    for (const auto& part : p)
        if (part == "..") return "asset path \"" + path + "\" leaves the content folder";
    // The extension includes its dot and is compared exactly, so ".PNG" does not match ".png". A
    // type with no listed extensions takes any file.
    if (!type->extensions.empty()) {
        const std::string ext = p.extension().string();
        bool ok = false;
        for (const auto& e : type->extensions) ok = ok || e == ext;
        if (!ok) return "asset path \"" + path + "\" is not a " + type->name + " file";
    }
    std::error_code ec;
    if (!fs::is_regular_file(fs::path(contentRoot) / p, ec)) return "asset \"" + path + "\" does not exist";
    return {};
}

// `value` must point to an object of the kind `type` describes, since every case casts it
// unchecked. False means at least one fault in this value or below it; parts that could be read
// are still written.
bool ReadValue(const TypeDesc* type, void* value, const Json& j, const ValueContext& ctx, const std::string& where,
               const char* refSite) {
    // Reports at `where` and returns false, so a case can end with `return fail(...)`. Without a
    // fault callback the return value is the only sign of failure.
    auto fail = [&](const std::string& message) {
        if (ctx.fault) ctx.fault(where, message);
        return false;
    };
    switch (type->kind) {
        case Kind::Bool:
            if (!j.is_boolean()) return fail(Expected(type, j));
            *static_cast<bool*>(value) = j.get<bool>();
            return true;
        case Kind::Int:
            // AsInt writes only on success, so a refused number leaves the field as it was. A
            // number such as 3.5 gets the message about the range of whole numbers, and a string
            // such as "3" the one about the type.
            if (AsInt(j, *static_cast<int*>(value))) return true;
            if (j.is_number()) return fail("expected a whole number from " + std::to_string(INT_MIN) + " to " + std::to_string(INT_MAX));
            return fail(Expected(type, j));
        case Kind::Float:
            if (AsFloat(j, *static_cast<float*>(value))) return true;
            if (j.is_number()) return fail("expected a number within a float's range");
            return fail(Expected(type, j));
        case Kind::String:
            if (!j.is_string()) return fail(Expected(type, j));
            *static_cast<std::string*>(value) = j.get<std::string>();
            return true;
        case Kind::Vec2: {
            static const char* const names[] = {"x", "y"};
            float v[2];
            if (!ReadFloats(j, v, 2, names)) return fail(Expected(type, j));
            *static_cast<Vec2*>(value) = {v[0], v[1]};
            return true;
        }
        case Kind::Vec3: {
            static const char* const names[] = {"x", "y", "z"};
            float v[3];
            if (!ReadFloats(j, v, 3, names)) return fail(Expected(type, j));
            *static_cast<Vec3*>(value) = {v[0], v[1], v[2]};
            return true;
        }
        case Kind::Vec4: {
            static const char* const names[] = {"x", "y", "z", "w"};
            float v[4];
            if (!ReadFloats(j, v, 4, names)) return fail(Expected(type, j));
            *static_cast<Vec4*>(value) = {v[0], v[1], v[2], v[3]};
            return true;
        }
        case Kind::Quat: {
            static const char* const names[] = {"x", "y", "z", "w"};
            float v[4];
            // Three numbers in an array are Euler angles, the form WriteValue produces; four are
            // the quaternion's own components and are normalized, because a rotation needs unit
            // length. An object must name all of x, y, z and w.
            if (j.is_array() && j.size() == 3 && ReadFloats(j, v, 3, names)) {
                *static_cast<Quat*>(value) = Quat::Euler(v[0], v[1], v[2]);
                return true;
            }
            if (!ReadFloats(j, v, 4, names)) return fail(Expected(type, j));
            *static_cast<Quat*>(value) = Quat{v[0], v[1], v[2], v[3]}.Normalized();
            return true;
        }
        case Kind::Color: {
            Color c;
            if (!ReadColor(j, c)) return fail(Expected(type, j));
            *static_cast<Color*>(value) = c;
            return true;
        }
        case Kind::ObjectRef:
        case Kind::ComponentRef: {
            auto& ref = *static_cast<RefBase*>(value);
            // Set before the checks, so the reference carries its field name even when it is null
            // or does not resolve.
            ref.SetField(refSite);
            if (j.is_null()) {
                ref.Reset();
                return true;
            }
            if (!j.is_string()) return fail(Expected(type, j));
            const std::string path = j.get<std::string>();
            std::string error;
            GameObject* target = ctx.resolve ? ctx.resolve(path, error) : nullptr;
            if (!target) return fail("reference \"" + path + "\" resolves to nothing (" + (error.empty() ? "not found" : error) + ")");
            if (type->kind == Kind::ObjectRef) {
                ref.SetHandle(target->GetHandle());
                return true;
            }
            // The path names only an object; which of its components is meant follows from the
            // field's declared type.
            Component* c = type->info ? target->GetComponent(*type->info) : nullptr;
            if (!c) return fail("object \"" + path + "\" has no " + type->name);
            ref.SetHandle(c->GetHandle());
            return true;
        }
        case Kind::Asset: {
            if (!j.is_string()) return fail(Expected(type, j));
            const std::string path = j.get<std::string>();
            // An empty path skips the checks and is stored as it is, so a field may be left
            // without an asset.
            if (!path.empty()) {
                const std::string problem = CheckAssetPath(type, path, ctx.contentRoot);
                if (!problem.empty()) return fail(problem);
            }
            // Every Asset<T> has the same layout: one path string.
            *static_cast<std::string*>(value) = path;
            return true;
        }
        case Kind::Enum: {
            if (j.is_string() && type->enumValues) {
                for (const EnumValue& e : *type->enumValues) {
                    if (e.name == j.get<std::string>()) {
                        *static_cast<int*>(value) = e.value;
                        return true;
                    }
                }
                std::string names;
                for (const EnumValue& e : *type->enumValues) names += (names.empty() ? "" : ", ") + e.name;
                return fail("\"" + j.get<std::string>() + "\" is not one of " + names);
            }
            // An integer is stored without being looked up among the names, which lets values that
            // WriteValue could not name be read back. The is_number_integer test refuses 3.0,
            // which AsInt alone would accept.
            if (j.is_number_integer() && AsInt(j, *static_cast<int*>(value))) return true;
            return fail(Expected(type, j));
        }
        case Kind::Record: {
            if (!j.is_object()) return fail(Expected(type, j));
            bool ok = true;
            // Goes through the JSON's keys, not the type's fields, so a field the JSON does not
            // mention keeps its current value. An unknown key is a fault, but the keys after it
            // are still read.
            for (auto it = j.begin(); it != j.end(); ++it) {
                const FieldInfo* f = type->info->FindField(it.key());
                const std::string sub = where + "." + it.key();
                if (!f) {
                    if (ctx.fault) ctx.fault(sub, "unknown field of " + type->info->name);
                    ok = false;
                    continue;
                }
                // ReadValue stands to the left of && so that it runs even after an earlier
                // failure; the other way round, the first fault would hide all later ones.
                ok = ReadValue(f->type, f->address(value), it.value(), ctx, sub, refSite) && ok;
            }
            return ok;
        }
        case Kind::Array: {
            if (!j.is_array()) return fail(Expected(type, j));
            // Sized once to the JSON's length before any element is addressed; an empty JSON array
            // therefore empties the target. Element 2 of "Dialogues" is read under the path
            // "Dialogues[2]", and its fields under "Dialogues[2].Speaker" and the like.
            type->resize(value, j.size());
            bool ok = true;
            for (size_t i = 0; i < j.size(); ++i)
                ok = ReadValue(type->element, type->at(value, i), j[i], ctx, where + "[" + std::to_string(i) + "]", refSite) && ok;
            return ok;
        }
    }
    return false;
}

Json WriteValue(const TypeDesc* type, const void* value) {
    switch (type->kind) {
        case Kind::Bool: return *static_cast<const bool*>(value);
        case Kind::Int:
        case Kind::Enum: {
            const int v = *static_cast<const int*>(value);
            // The first name with this value is written; if none matches, the plain number goes
            // out instead.
            if (type->kind == Kind::Enum && type->enumValues)
                for (const EnumValue& e : *type->enumValues)
                    if (e.value == v) return e.name;
            return v;
        }
        case Kind::Float: return *static_cast<const float*>(value);
        case Kind::String: return *static_cast<const std::string*>(value);
        case Kind::Vec2: {
            auto v = *static_cast<const Vec2*>(value);
            return Json::array({v.x, v.y});
        }
        case Kind::Vec3: {
            auto v = *static_cast<const Vec3*>(value);
            return Json::array({v.x, v.y, v.z});
        }
        case Kind::Vec4: {
            auto v = *static_cast<const Vec4*>(value);
            return Json::array({v.x, v.y, v.z, v.w});
        }
        case Kind::Quat: {
            auto e = static_cast<const Quat*>(value)->EulerAngles();
            return Json::array({e.x, e.y, e.z});
        }
        case Kind::Color: {
            auto c = *static_cast<const Color*>(value);
            return Json::array({c.r, c.g, c.b, c.a});
        }
        case Kind::ObjectRef:
        case Kind::ComponentRef: {
            // Both kinds of reference are written as an object path, a component by the path of
            // its owner. An unset reference fails both casts and becomes null, which ReadValue
            // takes as a cleared reference.
            Object* o = static_cast<const RefBase*>(value)->GetObject();
            if (auto* go = dynamic_cast<GameObject*>(o)) return go->Path();
            if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject() ? Json(c->gameObject()->Path()) : Json();
            return nullptr;
        }
        case Kind::Asset: return *static_cast<const std::string*>(value);
        case Kind::Record: {
            Json out = Json::object();
            // Every field is written, whether or not it was ever changed. The const_cast is there
            // because address takes a mutable pointer; the field is only read through it.
            for (const FieldInfo* f : type->info->AllFields())
                out[f->name] = WriteValue(f->type, f->address(const_cast<void*>(value)));
            return out;
        }
        case Kind::Array: {
            Json out = Json::array();
            void* v = const_cast<void*>(value);
            for (size_t i = 0; i < type->size(v); ++i) out.push_back(WriteValue(type->element, type->at(v, i)));
            return out;
        }
    }
    return nullptr;
}

}  // namespace kd
