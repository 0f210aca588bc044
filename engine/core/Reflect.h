// Reflection: the table of component types, nested record types, their fields and operations.
//
// Scene data binds fields by these names, buttons and delayed calls name operations, and the
// automation driver reads and writes fields through the same table. A component registers itself
// once, in its .cpp:
//
//     KD_REGISTER(GameManager) {
//         t.Field("LevelZones", &GameManager::LevelZones);
//         t.Op("GuiOn", &GameManager::GuiOn);
//     }
//
// and a nested record type the same way under its dotted name:
//
//     KD_REGISTER_RECORD(KitchenTask::AIWalk, "KitchenTask.AIWalk") { t.Field("Walker", ...); }
//
// Field types are described by TypeDesc, built from the C++ type: bool, int, float, std::string,
// Vec2/Vec3/Vec4/Quat/Color, Ref<GameObject>, Ref<SomeComponent>, Asset<T>, registered enums,
// registered records and std::vector of any of these.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace kd {

class Component;
class GameObject;
struct TypeInfo;

enum class Kind { Bool, Int, Float, String, Vec2, Vec3, Vec4, Quat, Color, ObjectRef, ComponentRef, Asset, Enum, Record, Array };

// A path to a file inside the content folder, with the kind of asset it names ("sprite", "sound").
// The loader for each kind belongs to the service that uses it.
template <class T>
struct Asset {
    std::string path;  // relative to the content root; empty: none
    bool Empty() const { return path.empty(); }
    bool operator==(const Asset&) const = default;
};

struct EnumValue {
    std::string name;
    int value;
};

struct TypeDesc {
    Kind kind;
    std::string name;  // "int", "Vec3", "GameObject", "Text", "sprite", "array<int>", record name
    // Arrays
    const TypeDesc* element = nullptr;
    size_t (*size)(const void* array) = nullptr;
    void (*resize)(void* array, size_t n) = nullptr;
    void* (*at)(void* array, size_t i) = nullptr;
    // Records and component references (filled when the target registers; read at use time)
    const TypeInfo* info = nullptr;
    // Assets: the accepted file extensions, e.g. {".png"}; empty accepts any
    std::vector<std::string> extensions;
    // Enums (filled when the enum registers; read at use time)
    const std::vector<EnumValue>* enumValues = nullptr;
    // Value copy, used by Instantiate
    void (*copy)(void* dst, const void* src) = nullptr;
};

using OpArg = std::variant<std::monostate, int, float, bool, std::string, GameObject*>;
enum class ArgKind { None, Int, Float, Bool, String, Object };

struct FieldInfo {
    std::string name;
    std::string qualified;  // "GameManager.Player": names the field in fault messages
    const TypeDesc* type = nullptr;
    // Address of the field inside an instance (static fields ignore the instance).
    std::function<void*(void* instance)> address;
    bool isStatic = false;
    // Called after the field was written by scene data or the automation driver, for engine
    // components whose properties have side effects.
    std::function<void(void* instance)> afterSet;
    // A list the component indexes into: scene data that gives fewer entries is an authoring
    // fault at load (and in the validator), with `entriesFor` saying what they are for.
    size_t minEntries = 0;
    std::string entriesFor;

    FieldInfo& AtLeast(size_t entries, std::string what) {
        minEntries = entries;
        entriesFor = std::move(what);
        return *this;
    }
};

struct OpInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(void* instance, const OpArg& arg)> call;
};

struct TypeInfo {
    std::string name;
    bool isComponent = false;
    const TypeInfo* base = nullptr;
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;
    std::function<std::unique_ptr<Component>()> create;  // components only
    uint32_t hooks = 0;                                  // components only: overridden per-frame hooks
    // Tests a Component* against this type (a component of a derived type matches its bases).
    std::function<bool(const Component*)> isInstance;

    const FieldInfo* FindField(std::string_view field) const;  // searches the bases too
    const OpInfo* FindOp(std::string_view op) const;
    // Fields of the bases first, then this type's, in declaration order.
    std::vector<const FieldInfo*> AllFields() const;
    std::vector<const OpInfo*> AllOps() const;
};

// The global table by name.
class Reflect {
public:
    static const TypeInfo* Find(std::string_view name);
    static std::vector<const TypeInfo*> All();  // sorted by name
    static void Add(TypeInfo* info);
    static std::string ArgKindName(ArgKind kind);
};

// ---- type descriptions built from C++ types ------------------------------------------------

template <class T>
TypeInfo& InfoOf() {
    static TypeInfo info;
    return info;
}

template <class T>
struct EnumNames {
    static std::vector<EnumValue>& Values() {
        static std::vector<EnumValue> v;
        return v;
    }
};

template <class T> struct IsVector : std::false_type {};
template <class T> struct IsVector<std::vector<T>> : std::true_type { using Element = T; };
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type { using Target = T; };
template <class T> struct IsAsset : std::false_type {};
template <class T> struct IsAsset<Asset<T>> : std::true_type { using Target = T; };

template <class T>
const TypeDesc* TypeOf();

namespace detail {
template <class T>
void CopyValue(void* dst, const void* src) {
    *static_cast<T*>(dst) = *static_cast<const T*>(src);
}
template <class T>
TypeDesc* MakeDesc() {
    auto* d = new TypeDesc{};
    d->copy = &CopyValue<T>;
    if constexpr (std::is_same_v<T, bool>) { d->kind = Kind::Bool; d->name = "bool"; }
    else if constexpr (std::is_same_v<T, int>) { d->kind = Kind::Int; d->name = "int"; }
    else if constexpr (std::is_same_v<T, float>) { d->kind = Kind::Float; d->name = "float"; }
    else if constexpr (std::is_same_v<T, std::string>) { d->kind = Kind::String; d->name = "string"; }
    else if constexpr (std::is_same_v<T, Vec2>) { d->kind = Kind::Vec2; d->name = "Vec2"; }
    else if constexpr (std::is_same_v<T, Vec3>) { d->kind = Kind::Vec3; d->name = "Vec3"; }
    else if constexpr (std::is_same_v<T, Vec4>) { d->kind = Kind::Vec4; d->name = "Vec4"; }
    else if constexpr (std::is_same_v<T, Quat>) { d->kind = Kind::Quat; d->name = "Quat"; }
    else if constexpr (std::is_same_v<T, Color>) { d->kind = Kind::Color; d->name = "Color"; }
    else if constexpr (std::is_enum_v<T>) {
        d->kind = Kind::Enum;
        d->name = "enum";
        d->enumValues = &EnumNames<T>::Values();
    } else if constexpr (IsRef<T>::value) {
        using Target = typename IsRef<T>::Target;
        if constexpr (std::is_same_v<Target, GameObject>) {
            d->kind = Kind::ObjectRef;
            d->name = "GameObject";
        } else {
            d->kind = Kind::ComponentRef;
            d->name = Target::StaticTypeName();
            d->info = &InfoOf<Target>();
        }
    } else if constexpr (IsAsset<T>::value) {
        using Target = typename IsAsset<T>::Target;
        d->kind = Kind::Asset;
        d->name = Target::kAssetKind;
        d->extensions = Target::Extensions();
    } else if constexpr (IsVector<T>::value) {
        using E = typename IsVector<T>::Element;
        static_assert(!std::is_same_v<E, bool>, "std::vector<bool> has no addressable elements; use std::vector<char>");
        d->kind = Kind::Array;
        d->element = TypeOf<E>();
        d->name = "array<" + d->element->name + ">";
        d->size = [](const void* a) { return static_cast<const T*>(a)->size(); };
        d->resize = [](void* a, size_t n) { static_cast<T*>(a)->resize(n); };
        d->at = [](void* a, size_t i) -> void* { return &(*static_cast<T*>(a))[i]; };
    } else {
        static_assert(std::is_class_v<T>, "unsupported field type");
        d->kind = Kind::Record;
        d->info = &InfoOf<T>();
        d->name = "record";  // the record's registered name is read through `info`
    }
    return d;
}
}  // namespace detail

template <class T>
const TypeDesc* TypeOf() {
    static const TypeDesc* desc = detail::MakeDesc<T>();
    return desc;
}

// The type's name as tools show it: "int", "Vec3", "GameObject", "Text", "sprite",
// "KitchenTask.AIWalk", "array<KitchenTask.AIWalk>".
std::string DescribeType(const TypeDesc* type);

// Calls `fn` for every reference (object or component) inside a value of type `type` at `value`,
// through arrays and records.
void VisitRefs(const TypeDesc* type, void* value, const std::function<void(RefBase&)>& fn);

// Per-frame hooks that a component type overrides; the engine dispatches only to those.
// The pointer bits let the user-interface service find the nearest object that handles an event,
// the way a press on a button's icon reaches the button. The trigger bit tells tools (the autoplay
// bot) which trigger volumes do something when entered.
enum HookBits : uint32_t {
    kHookUpdate = 1,
    kHookLateUpdate = 2,
    kHookFixedUpdate = 4,
    kHookPointerDown = 8,
    kHookPointerUp = 16,
    kHookPointerClick = 32,
    kHookBeginDrag = 64,
    kHookDrag = 128,
    kHookEndDrag = 256,
    kHookDrop = 512,
    kHookTriggerEnter = 1024,
};

// ---- registration builder ------------------------------------------------------------------

template <class C>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class F>
    FieldInfo& Field(const char* name, F C::*member) {
        FieldInfo f;
        f.name = name;
        f.qualified = info_.name + "." + name;
        f.type = TypeOf<F>();
        f.address = [member](void* instance) -> void* { return &(static_cast<C*>(instance)->*member); };
        info_.fields.push_back(std::move(f));
        return info_.fields.back();
    }

    // A static field shared by every instance (`GameManager.Run`).
    template <class F>
    FieldInfo& Static(const char* name, F* variable) {
        FieldInfo f;
        f.name = name;
        f.qualified = info_.name + "." + name;
        f.type = TypeOf<F>();
        f.isStatic = true;
        f.address = [variable](void*) -> void* { return variable; };
        info_.fields.push_back(std::move(f));
        return info_.fields.back();
    }

    void Op(const char* name, void (C::*method)()) {
        info_.ops.push_back({name, ArgKind::None, [method](void* i, const OpArg&) { (static_cast<C*>(i)->*method)(); }});
    }
    template <class A>
    void Op(const char* name, void (C::*method)(A)) {
        using Arg = std::remove_cvref_t<A>;
        OpInfo op{name, ArgKindOf<Arg>(), nullptr};
        op.call = [method](void* i, const OpArg& arg) {
            if constexpr (std::is_same_v<Arg, GameObject*>) {
                (static_cast<C*>(i)->*method)(std::get<GameObject*>(arg));
            } else {
                (static_cast<C*>(i)->*method)(std::get<Arg>(arg));
            }
        };
        info_.ops.push_back(std::move(op));
    }

    TypeInfo& Info() { return info_; }

private:
    template <class A>
    static constexpr ArgKind ArgKindOf() {
        if constexpr (std::is_same_v<A, int>) return ArgKind::Int;
        else if constexpr (std::is_same_v<A, float>) return ArgKind::Float;
        else if constexpr (std::is_same_v<A, bool>) return ArgKind::Bool;
        else if constexpr (std::is_same_v<A, std::string>) return ArgKind::String;
        else {
            static_assert(std::is_same_v<A, GameObject*>, "operations take int, float, bool, string or GameObject*");
            return ArgKind::Object;
        }
    }
    TypeInfo& info_;
};

template <class T>
constexpr uint32_t HooksOf();

namespace detail {
template <class T, class Base>
struct ComponentRegistrar {
    explicit ComponentRegistrar(const char* name, void (*body)(TypeBuilder<T>&)) {
        TypeInfo& info = InfoOf<T>();
        info.name = name;
        info.isComponent = true;
        if constexpr (!std::is_same_v<Base, void>) info.base = &InfoOf<Base>();
        info.hooks = HooksOf<T>();
        if constexpr (!std::is_abstract_v<T> && !std::is_same_v<Base, void>) info.create = [] { return std::unique_ptr<Component>(new T()); };
        info.isInstance = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
        TypeBuilder<T> builder(info);
        body(builder);
        Reflect::Add(&info);
    }
};
template <class T>
struct RecordRegistrar {
    explicit RecordRegistrar(const char* name, void (*body)(TypeBuilder<T>&)) {
        TypeInfo& info = InfoOf<T>();
        info.name = name;
        TypeBuilder<T> builder(info);
        body(builder);
        Reflect::Add(&info);
    }
};
}  // namespace detail

#define KD_CAT2(a, b) a##b
#define KD_CAT(a, b) KD_CAT2(a, b)

// Registers component type T (deriving from Component directly, or from another registered
// component given as the second form KD_REGISTER_DERIVED(T, Base)).
#define KD_REGISTER_DERIVED(T, Base)                                                                   \
    static void KD_CAT(kdRegister_, T)(::kd::TypeBuilder<T> & t);                                     \
    static ::kd::detail::ComponentRegistrar<T, Base> KD_CAT(kdRegistrar_, T)(#T, &KD_CAT(kdRegister_, T)); \
    static void KD_CAT(kdRegister_, T)([[maybe_unused]] ::kd::TypeBuilder<T> & t)
#define KD_REGISTER(T) KD_REGISTER_DERIVED(T, ::kd::Component)

#define KD_REGISTER_RECORD(T, name)                                                                  \
    static void KD_CAT(kdRegisterRecord_, __LINE__)(::kd::TypeBuilder<T> & t);                       \
    static ::kd::detail::RecordRegistrar<T> KD_CAT(kdRecordRegistrar_, __LINE__)(name, &KD_CAT(kdRegisterRecord_, __LINE__)); \
    static void KD_CAT(kdRegisterRecord_, __LINE__)([[maybe_unused]] ::kd::TypeBuilder<T> & t)

// Registers the names of an enum used as a field type; scene data writes the names.
#define KD_REGISTER_ENUM(T, ...)                                                                      \
    static bool KD_CAT(kdEnum_, __LINE__) = [] {                                                      \
        ::kd::EnumNames<T>::Values() = std::vector<::kd::EnumValue>{__VA_ARGS__};                     \
        return true;                                                                                  \
    }()

// Declares the type-name functions inside a component class.
#define KD_COMPONENT(T)                                          \
public:                                                          \
    static const char* StaticTypeName() { return #T; }           \
    const char* TypeName() const override { return #T; }         \
                                                                 \
private:

}  // namespace kd
