/*
 * Builds game objects from JSON text, collecting faults in the result instead of stopping at the
 * first. Text is read with size and nesting limits, parsed, and handed to an Impl that works in
 * two passes: the first creates objects and components, loading prefabs on the way, and the second
 * fills in component fields and then applies prefab overrides. The split lets a field refer to an
 * object that appears later in the file. Queued work holds pointers into the parsed documents, the
 * contexts and the objects, so these must stay put until the second pass ends.
 */
#include "engine/scene/SceneFile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/scene/Value.h"

namespace kd {

namespace fs = std::filesystem;

namespace {
constexpr int kMaxPrefabDepth = 16;       // prefabs inside prefabs, this deep at most
constexpr int kMaxObjectDepth = 200;      // children inside children, through prefabs too
constexpr int kMaxJsonDepth = 512;        // brackets in one file (the builder recurses on objects)
constexpr uintmax_t kMaxFileBytes = 64u << 20;
constexpr size_t kMaxObjects = 250000;    // objects one file may build, prefabs included

// Reads a whole file: only a regular file (a fifo or /dev/zero would never end) and only up to
// kMaxFileBytes (far above any scene), so a wrong path cannot hang or exhaust the game.
bool ReadFile(const fs::path& path, std::string& out, std::string* why = nullptr) {
    // out is written only at the end, so a refusal leaves it as it was.
    auto fail = [&](const std::string& reason) {
        if (why) *why = reason;
        return false;
    };
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return fail(fs::exists(path, ec) ? "not a regular file" : "cannot be read");
    // file_size returns the largest uintmax_t on error, so a size that cannot be determined is
    // refused here as well.
    if (fs::file_size(path, ec) > kMaxFileBytes)
        return fail("larger than " + std::to_string(kMaxFileBytes >> 20) + " MB");
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("cannot be read");
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

// Counts the node itself even if it is not an object, since find then returns end. Prefabs are not
// followed; BuildObjectInside adds theirs when it loads them. The recursion is bounded because
// ParseJson refuses deeper nesting.
size_t CountObjects(const Json& node) {
    size_t n = 1;
    if (auto it = node.find("children"); it != node.end() && it->is_array())
        for (const Json& c : *it) n += CountObjects(c);
    return n;
}
}  // namespace

std::string SceneFault::Format() const {
    // Gives for example "level.json: Door: Hinge.speed: unknown field"; an empty object path
    // prints as (file), and a field without a component stands alone.
    std::string out = file + ": " + (objectPath.empty() ? "(file)" : objectPath) + ": ";
    if (!component.empty()) out += component + (field.empty() ? "" : "." + field) + ": ";
    else if (!field.empty()) out += field + ": ";
    return out + message;
}

bool ParseJsonFile(const std::string& file, Json& out, std::string& error) {
    std::string text;
    if (!ReadFile(file, text, &error)) {
        error = "cannot read " + file + (error == "cannot be read" ? "" : " (" + error + ")");
        return false;
    }
    return ParseJson(text, out, error);
}

namespace {

std::string LineColumn(const std::string& text, size_t byte) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') ++line, column = 1;
        else ++column;
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The byte where brackets first nest deeper than kMaxJsonDepth, or npos. Strings and comments are
// skipped as the parser skips them; anything malformed is left for the parser to report.
size_t TooDeepAt(const std::string& text) {
    int depth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            // An escaped character is stepped over, so an escaped quote does not end the string,
            // and brackets inside the string are not counted.
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            while (i < text.size() && text[i] != '\n') ++i;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            const size_t close = text.find("*/", i + 2);
            if (close == std::string::npos) return std::string::npos;
            i = close + 1;
        } else if (c == '[' || c == '{') {
            // 512 open brackets pass; the 513th is reported.
            if (++depth > kMaxJsonDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string::npos;
}

}  // namespace

// Every JSON reader of the game comes through here, so every way the library can refuse a text
// (syntax, a number out of range, bytes that are not UTF-8, nesting that would exhaust the stack
// of whoever walks the result) becomes the same "line L, column C: reason".
bool ParseJson(const std::string& text, Json& out, std::string& error) {
    // Runs before the parse, so a text nested too deep never becomes a tree that recursive readers
    // such as CountObjects would have to walk.
    if (const size_t at = TooDeepAt(text); at != std::string::npos) {
        error = LineColumn(text, at) + ": nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return false;
    }
    try {
        out = Json::parse(text.data(), text.data() + text.size(), nullptr, true, /*ignore_comments=*/true);
        return true;
    } catch (const Json::parse_error& e) {
        // This type is caught ahead of its base because it carries a byte offset; the library's
        // bracketed id before "parse error" is cut off.
        std::string what = e.what();
        if (auto p = what.find("parse error"); p != std::string::npos) what = what.substr(p);
        error = LineColumn(text, e.byte) + ": " + what;
    } catch (const Json::exception& e) {
        // A number too large for a double ("1e400") is refused after it has been read; find it.
        std::string what = e.what();
        if (auto p = what.find("] "); p != std::string::npos) what = what.substr(p + 2);
        size_t at = 0;
        if (auto q = what.find('\''); q != std::string::npos) {
            const size_t r = what.find('\'', q + 1);
            if (r != std::string::npos) at = text.find(what.substr(q + 1, r - q - 1));
        }
        error = LineColumn(text, at == std::string::npos ? 0 : at) + ": " + what;
    } catch (const std::exception& e) {
        error = std::string("cannot be parsed: ") + e.what();
    }
    // Reached from the handlers: the caller gets a null value, not what out held before.
    out = Json();
    return false;
}

// One build: both passes, the prefab cache and the faults.
struct SceneBuilder::Impl {
    std::string contentRoot;
    BuiltScene* out = nullptr;
    std::atomic<float>* progress = nullptr;
    size_t total = 1, built = 0;

    // Where references in a file resolve: the scene's roots, or a prefab instance's root.
    struct Context {
        std::string file;
        GameObject* root = nullptr;  // null: the scene
        std::map<std::string, GameObject*> ids;
    };
    // Held by pointer because Pending, Override and the resolve callbacks keep Context addresses
    // while this vector grows.
    std::vector<std::unique_ptr<Context>> contexts;
    // A map, since its nodes do not move: Pending keeps pointers into these documents while more
    // prefabs are added.
    std::map<std::string, Json> prefabs;

    struct Pending {
        const Json* node;
        Component* component;  // null for an override record
        GameObject* object;
        Context* context;
    };
    std::vector<Pending> pending;
    struct Override {
        const Json* overrides;
        GameObject* instance;
        Context* scene;
        Context* prefab;
    };
    // An inner prefab's record is added before that of the instance around it, so the outermost
    // file's value is applied last and wins.
    std::vector<Override> overrides;

    void Fault(const std::string& file, const GameObject* o, const std::string& component, const std::string& field,
               const std::string& message) {
        out->faults.push_back({file, o ? o->Path() : std::string(), component, field, message});
    }

    std::string Display(const fs::path& p) const {
        std::error_code ec;
        fs::path rel = fs::relative(p, contentRoot, ec);
        // A path outside the content root would begin with ".."; it is shown in full instead.
        return !ec && !rel.empty() && *rel.begin() != ".." ? rel.generic_string() : p.generic_string();
    }

    // Returns the prefab's "object" node, owned by the cache, or null after recording a fault. A
    // failure is not cached, so each instance of a bad prefab reports it again.
    const Json* LoadPrefab(const std::string& path, const std::string& fromFile, const GameObject* at) {
        if (auto it = prefabs.find(path); it != prefabs.end()) return &it->second;
        TypeDesc anyAsset{};
        anyAsset.kind = Kind::Asset;
        anyAsset.name = "prefab";
        anyAsset.extensions = {".json"};
        const std::string problem = CheckAssetPath(&anyAsset, path, contentRoot);
        if (!problem.empty()) {
            Fault(fromFile, at, "", "prefab", problem);
            return nullptr;
        }
        std::string text, error;
        Json json;
        if (!ReadFile(fs::path(contentRoot) / path, text, &error) || !ParseJson(text, json, error)) {
            Fault(path, nullptr, "", "", error.empty() ? "cannot be read" : error);
            return nullptr;
        }
        if (!json.contains("object") || !json["object"].is_object()) {
            Fault(path, nullptr, "", "", "a prefab file needs an \"object\"");
            return nullptr;
        }
        return &(prefabs[path] = std::move(json["object"]));
    }

    // An absent or refused value leaves the transform as it was, which is the prefab's value when
    // an instance's settings are being read.
    void ReadTransform(const Json& node, GameObject* o, Context* ctx) {
        static const char* const keys[] = {"position", "rotation", "scale"};
        for (const char* key : keys) {
            auto it = node.find(key);
            if (it == node.end()) continue;
            ValueContext vc;
            vc.fault = [&](const std::string&, const std::string& m) { Fault(ctx->file, o, "", key, m); };
            // Compares pointers, which works because key is taken from this same array.
            if (key == keys[0]) {
                Vec3 v;
                if (ReadValue(TypeOf<Vec3>(), &v, *it, vc, key, nullptr)) o->SetLocalPosition(v);
            } else if (key == keys[1]) {
                Quat q;
                if (ReadValue(TypeOf<Quat>(), &q, *it, vc, key, nullptr)) o->SetLocalRotation(q);
            } else {
                Vec3 v;
                if (ReadValue(TypeOf<Vec3>(), &v, *it, vc, key, nullptr)) o->SetLocalScale(v);
            }
        }
    }

    // Touches just the properties the node has. That lets an instance's node be laid over a built
    // prefab, and lets ApplyOverrides pass a node with a single key.
    void ReadObjectProps(const Json& node, GameObject* o, Context* ctx) {
        if (auto it = node.find("name"); it != node.end() && it->is_string()) o->name = it->get<std::string>();
        if (auto it = node.find("tag"); it != node.end()) {
            if (it->is_string()) o->tag = it->get<std::string>();
            else Fault(ctx->file, o, "", "tag", "expected a string");
        }
        if (auto it = node.find("active"); it != node.end()) {
            if (it->is_boolean()) o->SetActiveDetached(it->get<bool>());
            else Fault(ctx->file, o, "", "active", "expected a bool");
        }
        // The id goes to the context of the file it is written in, so two instances of a prefab
        // can hold the same ids without clashing. A repeated id within one context refers to the
        // object read last.
        if (auto it = node.find("id"); it != node.end() && it->is_string()) ctx->ids[it->get<std::string>()] = o;
        ReadTransform(node, o, ctx);
    }

    void AddComponents(const Json& node, GameObject* o, Context* ctx) {
        auto it = node.find("components");
        if (it == node.end()) return;
        if (!it->is_array()) {
            Fault(ctx->file, o, "", "components", "expected an array of components");
            return;
        }
        for (const Json& entry : *it) {
            if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
                Fault(ctx->file, o, "", "components", "a component needs a \"type\" name");
                continue;
            }
            const std::string typeName = entry["type"].get<std::string>();
            const TypeInfo* info = Reflect::Find(typeName);
            if (!info || !info->isComponent || !info->create) {
                Fault(ctx->file, o, typeName, "", "unknown component type");
                continue;
            }
            Component* c = o->AttachComponent(info->create(), info->hooks);
            // Field values wait for pass two, because they may refer to objects not built yet.
            pending.push_back({&entry, c, o, ctx});
        }
    }

    // Pass one: objects and components. The new object goes under `parent` (or among the roots)
    // before its components and children are made, so faults name its whole path.
    GameObject* Place(std::unique_ptr<GameObject> object, GameObject* parent) {
        ++created;
        GameObject* raw = object.get();
        if (parent) parent->AdoptChildDetached(std::move(object));
        else out->roots.push_back(std::move(object));
        return raw;
    }

    std::vector<std::string> prefabStack;  // the prefabs being built, outermost first
    // Counts BuildObject calls in progress. A prefab instance takes two: its own node and the
    // prefab's root.
    int objectDepth = 0;
    size_t created = 0;
    bool tooMany = false;

    // Bounds on what one file can make the builder do: nesting (the build recurses) and size (a
    // prefab included a few times over can otherwise multiply into millions of objects).
    bool WithinBounds(Context* ctx, GameObject* parent) {
        // The fault was recorded when the limit was hit, so the remaining objects are dropped
        // without repeating it.
        if (tooMany) return false;
        if (objectDepth >= kMaxObjectDepth) {
            Fault(ctx->file, parent, "", "children", "objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
            return false;
        }
        if (created >= kMaxObjects) {
            tooMany = true;
            Fault(ctx->file, parent, "", "", "the file builds more than " + std::to_string(kMaxObjects) +
                                                 " objects (is a prefab included many times over?); the rest is left out");
            return false;
        }
        return true;
    }

    GameObject* BuildObject(const Json& node, Context* ctx, int depth, GameObject* parent) {
        if (!WithinBounds(ctx, parent)) return nullptr;
        // The count is kept in this wrapper so that each early return inside is matched by the
        // decrement.
        ++objectDepth;
        GameObject* object = BuildObjectInside(node, ctx, depth, parent);
        --objectDepth;
        return object;
    }

    GameObject* BuildObjectInside(const Json& node, Context* ctx, int depth, GameObject* parent) {
        if (!node.is_object()) {
            Fault(ctx->file, nullptr, "", "", "an object entry must be a JSON object");
            return nullptr;
        }
        GameObject* object = nullptr;
        if (auto it = node.find("prefab"); it != node.end()) {
            if (!it->is_string()) {
                Fault(ctx->file, nullptr, "", "prefab", "expected a path");
                return nullptr;
            }
            const std::string path = it->get<std::string>();
            // Looks only at prefabs still being built, so using one twice side by side is fine.
            // With a.json and b.json on the stack, a.json again gives "a.json -> b.json ->
            // a.json".
            if (std::find(prefabStack.begin(), prefabStack.end(), path) != prefabStack.end()) {
                std::string chain;
                for (auto it = std::find(prefabStack.begin(), prefabStack.end(), path); it != prefabStack.end(); ++it)
                    chain += *it + " -> ";
                Fault(ctx->file, parent, "", "prefab", "\"" + path + "\" includes itself (" + chain + path + ")");
                return nullptr;
            }
            // depth grows by one per prefab, not per child: the scene is at 0, so 16 nested
            // prefabs load and the 17th is refused.
            if (depth >= kMaxPrefabDepth) {
                Fault(ctx->file, nullptr, "", "prefab", "prefabs nest too deep (does \"" + path + "\" include itself?)");
                return nullptr;
            }
            const Json* prefab = LoadPrefab(path, ctx->file, nullptr);
            if (!prefab) return nullptr;
            contexts.push_back(std::make_unique<Context>());
            Context* inner = contexts.back().get();
            inner->file = path;
            // The instance node and the prefab's root count separately here and in built: one
            // instance of a prefab whose root has two children makes 1 + 3 = 4. Adding to total
            // this late can make the reported fraction drop.
            total += CountObjects(*prefab);
            prefabStack.push_back(path);
            object = BuildObject(*prefab, inner, depth + 1, parent);
            prefabStack.pop_back();
            if (!object) return nullptr;
            // Late is soon enough, since references are resolved only in pass two.
            inner->root = object;
            // The instance's own settings go on top of the prefab's.
            ReadObjectProps(node, object, ctx);
            if (auto ov = node.find("overrides"); ov != node.end()) overrides.push_back({&*ov, object, ctx, inner});
        } else {
            if (!node.contains("name")) Fault(ctx->file, parent, "", "name", "an object needs a name");
            object = Place(std::make_unique<GameObject>(), parent);
            ReadObjectProps(node, object, ctx);
        }
        // For an instance these come on top of the prefab's own components and children, and use
        // ctx, so their references resolve in the including file.
        AddComponents(node, object, ctx);
        if (auto it = node.find("children"); it != node.end()) {
            if (!it->is_array()) Fault(ctx->file, object, "", "children", "expected an array of objects");
            else
                for (const Json& child : *it) BuildObject(child, ctx, depth, object);
        }
        ++built;
        if (progress) progress->store(std::min(1.0f, static_cast<float>(built) / static_cast<float>(total)));
        return object;
    }

    // Three forms: "#id" looks in the context's id table, a plain path inside a prefab starts at
    // the prefab's root, and a path with a leading slash, or one written in the scene file, starts
    // at the scene's roots. Null with an empty error means nothing was found; a filled error tells
    // of an unknown id or an ambiguous name.
    GameObject* Resolve(Context* ctx, const std::string& path, std::string& error) {
        if (!path.empty() && path[0] == '#') {
            auto it = ctx->ids.find(path.substr(1));
            if (it != ctx->ids.end()) return it->second;
            error = "no object with id \"" + path.substr(1) + "\" in " + ctx->file;
            return nullptr;
        }
        if (ctx->root && (path.empty() || path[0] != '/')) {
            if (path.empty() || path == ".") return ctx->root;
            return Unique(ctx->root, path, error);
        }
        // From the scene's roots: the first segment names a root.
        std::string_view rest = path;
        while (!rest.empty() && rest[0] == '/') rest.remove_prefix(1);
        // For "/Level/Door", first is "Level" and Unique walks "Door" from there; without a slash,
        // substr(0, npos) takes the whole name.
        const size_t slash = rest.find('/');
        const std::string_view first = rest.substr(0, slash);
        GameObject* found = nullptr;
        int matches = 0;
        for (const auto& root : out->roots) {
            if (root->name != first) continue;
            ++matches;
            found = root.get();
        }
        if (matches > 1) {
            error = std::to_string(matches) + " root objects are named \"" + std::string(first) + "\"";
            return nullptr;
        }
        if (!found) return nullptr;
        if (slash == std::string_view::npos) return found;
        return Unique(found, std::string(rest.substr(slash + 1)), error);
    }

    // Walks a relative path, refusing one that is ambiguous among siblings.
    static GameObject* Unique(GameObject* from, const std::string& path, std::string& error) {
        GameObject* o = from;
        std::string_view rest = path;
        while (!rest.empty() && o) {
            const size_t slash = rest.find('/');
            const std::string_view part = rest.substr(0, slash);
            rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
            // So "Arm//./Hand" equals "Arm/Hand"; ".." has no special meaning and is looked up as
            // a child's name.
            if (part.empty() || part == ".") continue;
            GameObject* next = nullptr;
            int matches = 0;
            for (const auto& child : o->Children()) {
                if (child->name != part) continue;
                ++matches;
                next = child.get();
            }
            if (matches > 1) {
                error = std::to_string(matches) + " children of " + o->Path() + " are named \"" + std::string(part) + "\"";
                return nullptr;
            }
            o = next;
        }
        return o;
    }

    ValueContext MakeValueContext(Context* ctx, GameObject* o, const std::string& component) {
        // The callbacks capture this, ctx and o as bare pointers, so the returned value must not
        // be used after this Impl or the object is gone.
        ValueContext vc;
        vc.contentRoot = contentRoot;
        vc.resolve = [this, ctx](const std::string& path, std::string& error) { return Resolve(ctx, path, error); };
        vc.fault = [this, ctx, o, component](const std::string& where, const std::string& message) {
            Fault(ctx->file, o, component, where, message);
        };
        return vc;
    }

    // Writes only the fields present in the JSON, so the same method serves a full component entry
    // and an override that changes one value. A fault on one field does not stop the others.
    void ApplyFields(const Json& fields, Component* c, GameObject* o, Context* ctx) {
        const TypeInfo* info = c->Info();
        const ValueContext vc = MakeValueContext(ctx, o, info->name);
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            const std::string& key = it.key();
            if (key == "type") continue;
            if (key == "enabled") {
                if (it->is_boolean()) c->SetEnabledDetached(it->get<bool>());
                else Fault(ctx->file, o, info->name, key, "expected a bool");
                continue;
            }
            const FieldInfo* f = info->FindField(key);
            if (!f) {
                Fault(ctx->file, o, info->name, key, "unknown field");
                continue;
            }
            ReadValue(f->type, f->address(c), it.value(), vc, key, f->qualified.c_str());
        }
    }

    void ApplyOverrides(const Override& ov) {
        if (!ov.overrides->is_object()) {
            Fault(ov.scene->file, ov.instance, "", "overrides", "expected an object of paths");
            return;
        }
        for (auto it = ov.overrides->begin(); it != ov.overrides->end(); ++it) {
            std::string error;
            // An empty key or "." means the instance's root. Names are matched as they stand now,
            // so an earlier "name" override affects later paths.
            GameObject* target = it.key().empty() || it.key() == "." ? ov.instance : Unique(ov.instance, it.key(), error);
            if (!target) {
                Fault(ov.scene->file, ov.instance, "", "overrides", "\"" + it.key() + "\" is not inside the prefab" +
                                                                        (error.empty() ? "" : " (" + error + ")"));
                continue;
            }
            if (!it->is_object()) {
                Fault(ov.scene->file, target, "", "overrides", "expected an object");
                continue;
            }
            for (auto field = it->begin(); field != it->end(); ++field) {
                const std::string& key = field.key();
                if (key == "active" || key == "tag" || key == "name" || key == "position" || key == "rotation" || key == "scale") {
                    ReadObjectProps(Json{{key, field.value()}}, target, ov.scene);
                    continue;
                }
                const TypeInfo* info = Reflect::Find(key);
                Component* c = info ? target->GetComponent(*info) : nullptr;
                if (!c) {
                    Fault(ov.scene->file, target, key, "", "the prefab has no such component here to override");
                    continue;
                }
                if (!field->is_object()) {
                    Fault(ov.scene->file, target, key, "", "expected an object of fields");
                    continue;
                }
                // Passing the including file's context makes references in overrides resolve
                // there, not inside the prefab.
                ApplyFields(field.value(), c, target, ov.scene);
            }
        }
    }

    void Build(const Json& doc, const std::string& file) {
        contexts.push_back(std::make_unique<Context>());
        // Its root stays null, which tells Resolve to search the scene's roots.
        Context* scene = contexts.back().get();
        scene->file = file;
        if (auto it = doc.find("name"); it != doc.end() && it->is_string()) out->name = it->get<std::string>();
        auto objects = doc.find("objects");
        if (objects == doc.end() || !objects->is_array()) {
            Fault(file, nullptr, "", "objects", "a scene file needs an \"objects\" array");
            return;
        }
        total = 0;
        for (const Json& node : *objects) total += CountObjects(node);
        for (const Json& node : *objects) BuildObject(node, scene, 0, nullptr);
        // All component fields come first: overrides must land on top of the prefab's values, and
        // these references are looked up before an override can rename anything.
        for (const Pending& p : pending) ApplyFields(*p.node, p.component, p.object, p.context);
        for (const Override& ov : overrides) ApplyOverrides(ov);
    }
};

SceneBuilder::SceneBuilder(std::string contentRoot) : contentRoot_(std::move(contentRoot)) {}

// A text that does not parse yields one fault and parsed is not set; faults found later leave
// parsed true, so the caller must look at faults too.
BuiltScene SceneBuilder::BuildText(const std::string& text, const std::string& file, std::atomic<float>* progress) {
    BuiltScene out;
    Json doc;
    std::string error;
    if (!ParseJson(text, doc, error)) {
        out.faults.push_back({file, "", "", "", error});
        return out;
    }
    out.parsed = true;
    // Declared after doc and out because it keeps pointers into both.
    Impl impl;
    impl.contentRoot = contentRoot_;
    impl.out = &out;
    impl.progress = progress;
    impl.Build(doc, file);
    // Refused objects are not counted in built, so the fraction may have stopped short of 1.
    if (progress) progress->store(1.0f);
    return out;
}

BuiltScene SceneBuilder::BuildFile(const std::string& file, std::atomic<float>* progress) {
    const fs::path path = fs::path(file).is_absolute() ? fs::path(file) : fs::path(contentRoot_) / file;
    Impl names;
    names.contentRoot = contentRoot_;
    const std::string display = names.Display(path);
    std::string text, why;
    if (!ReadFile(path, text, &why)) {
        BuiltScene out;
        out.faults.push_back({display, "", "", "", why});
        return out;
    }
    return BuildText(text, display, progress);
}

BuiltScene SceneBuilder::BuildPrefab(const std::string& file) {
    // Wraps the prefab in a one-object scene so that it goes through the same two passes. file is
    // read relative to the content root, and a good prefab ends up as the single root.
    Json doc = {{"objects", Json::array({Json{{"prefab", file}}})}};
    BuiltScene out;
    out.parsed = true;
    Impl impl;
    impl.contentRoot = contentRoot_;
    impl.out = &out;
    impl.Build(doc, file);
    return out;
}

}  // namespace kd
