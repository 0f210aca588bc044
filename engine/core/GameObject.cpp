/*
 * Keeps a tree of scene objects in which each parent owns its children, and derives world poses
 * and effective activation from the chain of parents. Local values are stored, while world values
 * are recomputed by recursion on each call. Changes to activation or parent first refresh the
 * cached active flags, then tell the engine only if this object's effective state flipped. Copying
 * builds a detached tree, redirects its internal references to the copies, and only then hands it
 * to the engine, so no component wakes half-built.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace kd {

GameObject::GameObject(std::string n) : name(std::move(n)) {}

GameObject::~GameObject() {
    // Children go before components so a child's destructor never sees a half-torn parent.
    children_.clear();
    components_.clear();
}

// Recomputes the cached flag for the whole subtree and fires no hooks. Callers save the old value
// first and compare it afterwards to decide whether the engine must be told.
void GameObject::RefreshHierarchy(bool parentActive) {
    activeInHierarchy_ = activeSelf_ && parentActive;
    for (const auto& child : children_) child->RefreshHierarchy(activeInHierarchy_);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    const bool was = activeInHierarchy_;
    RefreshHierarchy(parent_ && parent_->activeInHierarchy_);
    // Under an inactive parent only activeSelf_ changes, so there is nothing to wake or disable.
    // An object still being built has no engine to tell.
    if (!engine_ || was == activeInHierarchy_) return;
    if (activeInHierarchy_) engine_->OnActivated(this);
    else engine_->OnDeactivated(this);
}

// Sets no engine on the child and calls no hooks, so this is only for trees still being assembled.
void GameObject::AdoptChildDetached(std::unique_ptr<GameObject> child) {
    child->parent_ = this;
    child->RefreshHierarchy(activeInHierarchy_);
    children_.push_back(std::move(child));
}

// Hides the internal root, so world transforms and paths treat a scene root as having no parent.
// Code that needs the real owner reads parent_ directly.
GameObject* GameObject::Parent() const { return parent_ && !parent_->isHiddenRoot_ ? parent_ : nullptr; }

bool GameObject::IsChildOf(const GameObject* ancestor) const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (o == ancestor) return true;
    return false;
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    GameObject* target = parent;
    if (!target) {
        if (!engine_) {
            Log::Get().Warning("SetParent(nullptr) on " + name + ", which is not in a scene");
            return;
        }
        // A persistent object stays among the persistent roots.
        target = parent_ && parent_ == engine_->PersistentRootObject() ? parent_ : engine_->HiddenRoot();
    }
    if (target == parent_) return;
    // IsChildOf is also true for the object itself, so this rejects self-parenting too. Either
    // case would make a cycle of owners and endless parent walks.
    if (target->IsChildOf(this)) {
        Log::Get().Error("cannot parent " + Path() + " under its own descendant " + target->Path());
        return;
    }
    // World values depend on the current parent chain, so they must be read before the object is
    // relinked.
    const Vec3 worldPos = Position();
    const Quat worldRot = Rotation();
    const Vec3 worldScale = LossyScale();
    const bool was = activeInHierarchy_;

    // Two detached objects pass this test, since both engines are null, but an object without a
    // parent has no owning list to be moved out of.
    if (!parent_ || target->engine_ != engine_) {
        Log::Get().Error("SetParent: " + Path() + " and its new parent are not in the same scene");
        return;
    }
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; });
    // Ownership is taken out before the erase; erasing the filled slot would delete this object in
    // the middle of the call. It then joins the end of the new parent's list.
    std::unique_ptr<GameObject> self = std::move(*it);
    siblings.erase(it);
    parent_ = target;
    target->children_.push_back(std::move(self));
    ++version_;

    if (worldPositionStays) {
        GameObject* p = Parent();
        localPosition_ = p ? p->InverseTransformPoint(worldPos) : worldPos;
        localRotation_ = p ? p->Rotation().Inverse() * worldRot : worldRot;
        const Vec3 ps = p ? p->LossyScale() : Vec3::One();
        // Divides per axis: world scale 6 under a parent scale of 2 gives local 3. A parent axis
        // of 0 keeps the world value instead of dividing by zero.
        localScale_ = {ps.x != 0 ? worldScale.x / ps.x : worldScale.x, ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                       ps.z != 0 ? worldScale.z / ps.z : worldScale.z};
    }
    RefreshHierarchy(target->activeInHierarchy_);
    Engine* engine = target->engine_;
    // Moving between two active parents, or two inactive ones, runs no activation hooks.
    if (!engine || was == activeInHierarchy_) return;
    if (activeInHierarchy_) engine->OnActivated(this);
    else engine->OnDeactivated(this);
}

// Takes the first child matching each name and never backtracks: if two children are called
// "Panel" and only the second holds "OkButton", "Panel/OkButton" gives null. Empty and "." parts
// are skipped, so an empty path returns this object.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* o = this;
    while (!path.empty() && o) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        const GameObject* next = nullptr;
        for (const auto& child : o->children_) {
            if (child->name == part) {
                next = child.get();
                break;
            }
        }
        o = next;
    }
    return const_cast<GameObject*>(o);
}

std::string GameObject::Path() const {
    std::string path = name;
    for (const GameObject* p = Parent(); p; p = p->Parent()) path = p->name + "/" + path;
    return path;
}

Vec3 GameObject::Position() const {
    const GameObject* p = Parent();
    return p ? p->TransformPoint(localPosition_) : localPosition_;
}

void GameObject::SetPosition(Vec3 position) {
    const GameObject* p = Parent();
    SetLocalPosition(p ? p->InverseTransformPoint(position) : position);
}

Quat GameObject::Rotation() const {
    const GameObject* p = Parent();
    return p ? p->Rotation() * localRotation_ : localRotation_;
}

void GameObject::SetRotation(Quat rotation) {
    const GameObject* p = Parent();
    SetLocalRotation(p ? p->Rotation().Inverse() * rotation : rotation);
}

// Multiplies scales axis by axis and ignores rotation, so it is not exact under a rotated child of
// an unevenly scaled parent.
Vec3 GameObject::LossyScale() const {
    const GameObject* p = Parent();
    return p ? Vec3::Scale(p->LossyScale(), localScale_) : localScale_;
}

Mat4 GameObject::LocalToWorld() const {
    Mat4 local = Mat4::TRS(localPosition_, localRotation_, localScale_);
    const GameObject* p = Parent();
    return p ? p->LocalToWorld() * local : local;
}

// Adds the ancestors' counters to this one, so moving a parent shows up in its children: own 3
// plus parent 5 is 8, and 9 after the parent moves.
uint64_t GameObject::TransformVersion() const {
    uint64_t v = version_;
    for (const GameObject* p = Parent(); p; p = p->Parent()) v += p->version_;
    return v;
}

void GameObject::Translate(Vec3 delta, Space space) {
    // Self turns the offset by the world rotation but does not scale it, so distances stay in
    // world units.
    SetPosition(Position() + (space == Space::Self ? Rotation() * delta : delta));
}

void GameObject::Rotate(Vec3 euler, Space space) {
    const Quat q = Quat::Euler(euler);
    // Multiplying on the right turns about the object's own axes; on the left, as below, about the
    // world's.
    if (space == Space::Self) SetLocalRotation(localRotation_ * q);
    else SetRotation(q * Rotation());
}

void GameObject::Rotate(Vec3 axis, float degrees, Space space) {
    const Quat q = Quat::AngleAxis(degrees, axis);
    if (space == Space::Self) SetLocalRotation(localRotation_ * q);
    else SetRotation(q * Rotation());
}

void GameObject::RotateAround(Vec3 point, Vec3 axis, float degrees) {
    const Quat q = Quat::AngleAxis(degrees, axis);
    // Rotates the offset from the point, then the orientation by the same turn. An object at
    // (1,0,0) turned 180 degrees about Y through the origin lands at (-1,0,0).
    SetPosition(point + q * (Position() - point));
    SetRotation(q * Rotation());
}

void GameObject::LookAt(Vec3 target, Vec3 worldUp) {
    const Vec3 forward = target - Position();
    // The limit is on squared length, so targets nearer than about 0.000001 units are ignored, as
    // they give no usable direction.
    if (forward.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quat::LookRotation(forward, worldUp));
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    if (!type.isComponent || !type.create) return nullptr;
    return AttachComponent(type.create(), type.hooks);
}

// Owner and hooks are set and the component stored before it is woken, so the engine sees it fully
// attached. On a detached or inactive object it is not woken here.
Component* GameObject::AttachComponent(std::unique_ptr<Component> component, uint32_t hooks) {
    Component* c = component.get();
    c->gameObject_ = this;
    c->hooks_ = hooks;
    components_.push_back(std::move(component));
    if (engine_ && activeInHierarchy_) engine_->WakeComponent(c);
    return c;
}

Component* GameObject::GetComponent(const TypeInfo& type) const {
    for (const auto& c : components_)
        if (!c->destroying_ && type.isInstance && type.isInstance(c.get())) return c.get();
    return nullptr;
}

Component* GameObject::GetComponent(std::string_view typeName) const {
    const TypeInfo* type = Reflect::Find(typeName);
    return type ? GetComponent(*type) : nullptr;
}

// ---- Instantiate ---------------------------------------------------------------------------

namespace {

using HandleMap = std::unordered_map<uint64_t, Handle>;
// Index in the upper half, gen in the lower: index 1 with gen 2 gives 4294967298.
uint64_t Key(Handle h) { return (uint64_t(h.index) << 32) | h.gen; }

// Copies depth first, recording each original's handle against its copy's in the map. Copied
// references still point at the originals until CopyWithRemap rewrites them.
std::unique_ptr<GameObject> CloneTree(const GameObject* source, HandleMap& map, std::vector<Component*>& clones) {
    auto copy = std::make_unique<GameObject>(source->name);
    copy->tag = source->tag;
    copy->SetLocalPosition(source->LocalPosition());
    copy->SetLocalRotation(source->LocalRotation());
    copy->SetLocalScale(source->LocalScale());
    copy->SetActiveDetached(source->activeSelf());
    map[Key(source->GetHandle())] = copy->GetHandle();
    for (const auto& c : source->Components()) {
        const TypeInfo* info = c->Info();
        if (!info || !info->create) {
            Log::Get().Error(std::string("Instantiate: ") + c->TypeName() + " on " + source->Path() +
                             " is not a registered component and was not copied");
            continue;
        }
        std::unique_ptr<Component> clone = info->create();
        for (const FieldInfo* f : info->AllFields()) {
            // A field whose type has no copy function keeps the value the new component was
            // created with.
            if (f->isStatic || !f->type->copy) continue;
            f->type->copy(f->address(clone.get()), f->address(const_cast<Component*>(c.get())));
        }
        clone->SetEnabledDetached(c->Enabled());
        map[Key(c->GetHandle())] = clone->GetHandle();
        clones.push_back(clone.get());
        copy->AttachComponent(std::move(clone), info->hooks);
    }
    for (const auto& child : source->Children()) {
        std::unique_ptr<GameObject> childCopy = CloneTree(child.get(), map, clones);
        copy->AdoptChildDetached(std::move(childCopy));
    }
    return copy;
}

}  // namespace

namespace {
std::unique_ptr<GameObject> CopyWithRemap(const GameObject* original) {
    HandleMap map;
    std::vector<Component*> clones;
    std::unique_ptr<GameObject> copy = CloneTree(original, map, clones);
    // Needs a second pass because a reference may point to something cloned later in the walk.
    // Handles missing from the map lie outside the tree and are left alone.
    for (Component* c : clones) {
        for (const FieldInfo* f : c->Info()->AllFields()) {
            if (f->isStatic) continue;
            VisitRefs(f->type, f->address(c), [&](RefBase& ref) {
                auto it = map.find(Key(ref.GetHandle()));
                if (it != map.end()) ref.SetHandle(it->second);
            });
        }
    }
    return copy;
}

GameObject* Place(std::unique_ptr<GameObject> copy, GameObject* parent) {
    Engine* engine = parent ? parent->GetEngine() : (Engine::HasCurrent() ? &Engine::Current() : nullptr);
    // A parent that is not in a live scene has no engine; the result is null and the copy is freed
    // on return.
    if (!engine) return nullptr;
    return engine->AttachNew(std::move(copy), parent);
}
}  // namespace

GameObject* Instantiate(const GameObject* original, GameObject* parent) {
    if (!original) {
        Log::Get().Error("Instantiate of an empty reference");
        return nullptr;
    }
    return Place(CopyWithRemap(original), parent);
}

GameObject* Instantiate(const GameObject* original, Vec3 position, Quat rotation, GameObject* parent) {
    if (!original) {
        Log::Get().Error("Instantiate of an empty reference");
        return nullptr;
    }
    std::unique_ptr<GameObject> copy = CopyWithRemap(original);
    // The pose is set before the copy wakes, so Awake and OnEnable see where it stands.
    copy->SetLocalPosition(parent ? parent->InverseTransformPoint(position) : position);
    // The copy is not attached yet, so the world rotation is converted to the future parent's
    // space by hand. Local scale stays as copied.
    copy->SetLocalRotation(parent ? parent->Rotation().Inverse() * rotation : rotation);
    return Place(std::move(copy), parent);
}

void Destroy(Object* object, float delay) {
    if (object && Engine::HasCurrent()) Engine::Current().Destroy(object, delay);
}

void DontDestroyOnLoad(GameObject* object) {
    if (object && object->GetEngine()) object->GetEngine()->DontDestroyOnLoad(object);
}

}  // namespace kd
