/*
 * Holds the registered types by name and answers queries about them. Registration adds each
 * TypeInfo once its fields and operations are filled in; lookups then walk from a type towards its
 * bases, while the full lists start at the root base. VisitRefs and DescribeType instead recurse
 * through type descriptors, reading record details from the registered TypeInfo.
 */
#include "engine/core/Reflect.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "engine/core/Component.h"

namespace kd {

namespace {
// Built on first use, because registrars in other source files are static objects whose
// initialization order is not fixed. The transparent comparator lets Find search with a
// string_view without building a string.
std::map<std::string, TypeInfo*, std::less<>>& Table() {
    static std::map<std::string, TypeInfo*, std::less<>> table;
    return table;
}
}  // namespace

// The most derived type is searched first, so a field there hides one of the same name in a base.
const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const FieldInfo& f : t->fields)
            if (f.name == field) return &f;
    return nullptr;
}

const OpInfo* TypeInfo::FindOp(std::string_view op) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const OpInfo& o : t->ops)
            if (o.name == op) return &o;
    return nullptr;
}

// The pointers lead into the types' own field vectors, so adding a field to one of those types
// afterwards can invalidate them.
std::vector<const FieldInfo*> TypeInfo::AllFields() const {
    std::vector<const FieldInfo*> out = base ? base->AllFields() : std::vector<const FieldInfo*>{};
    for (const FieldInfo& f : fields) out.push_back(&f);
    return out;
}

std::vector<const OpInfo*> TypeInfo::AllOps() const {
    std::vector<const OpInfo*> out = base ? base->AllOps() : std::vector<const OpInfo*>{};
    for (const OpInfo& o : ops) out.push_back(&o);
    return out;
}

const TypeInfo* Reflect::Find(std::string_view name) {
    auto& table = Table();
    auto it = table.find(name);
    return it == table.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> Reflect::All() {
    std::vector<const TypeInfo*> out;
    for (const auto& [name, info] : Table()) out.push_back(info);
    return out;
}

// A new name gets a null slot here; adding the same TypeInfo again changes nothing.
void Reflect::Add(TypeInfo* info) {
    TypeInfo*& slot = Table()[info->name];
    if (slot && slot != info) {
        // Two types under one name would bind scene data to whichever registered last: refuse to run.
        std::fprintf(stderr, "fatal: two types are registered as \"%s\"\n", info->name.c_str());
        std::abort();
    }
    slot = info;
}

std::string Reflect::ArgKindName(ArgKind kind) {
    switch (kind) {
        case ArgKind::None: return "";
        case ArgKind::Int: return "int";
        case ArgKind::Float: return "float";
        case ArgKind::Bool: return "bool";
        case ArgKind::String: return "string";
        case ArgKind::Object: return "GameObject";
    }
    return "";
}

// Arrays are described recursively rather than by their stored name, which for an array of records
// says only "array<record>". An enum with values A and B reads "enum(A|B)".
std::string DescribeType(const TypeDesc* type) {
    if (type->kind == Kind::Record) return type->info ? type->info->name : "record";
    if (type->kind == Kind::Array) return "array<" + DescribeType(type->element) + ">";
    if (type->kind == Kind::Enum && type->enumValues) {
        std::string names;
        for (const EnumValue& e : *type->enumValues) names += (names.empty() ? "" : "|") + e.name;
        return "enum(" + names + ")";
    }
    return type->name;
}

// The callback receives the references in place, so a handle it sets changes the value itself.
void VisitRefs(const TypeDesc* type, void* value, const std::function<void(RefBase&)>& fn) {
    switch (type->kind) {
        case Kind::ObjectRef:
        case Kind::ComponentRef: fn(*static_cast<RefBase*>(value)); break;
        case Kind::Array: {
            const size_t n = type->size(value);
            // Elements of these kinds cannot contain references, so a long plain array costs no
            // call per element.
            if (type->element->kind == Kind::Bool || type->element->kind == Kind::Int ||
                type->element->kind == Kind::Float || type->element->kind == Kind::String)
                break;
            for (size_t i = 0; i < n; ++i) VisitRefs(type->element, type->at(value, i), fn);
            break;
        }
        case Kind::Record:
            for (const FieldInfo* f : type->info->AllFields())
                if (!f->isStatic) VisitRefs(f->type, f->address(value), fn);
            break;
        default: break;
    }
}

// The base of every component: `enabled` is a property with side effects, so it is not bound as a
// plain field; the scene reader and the automation driver treat it specially.
KD_REGISTER_DERIVED(Component, void) {}

}  // namespace kd
