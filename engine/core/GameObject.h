// A scene object: name, tag, activation, a place in the hierarchy, a transform and components.
//
// Children are owned by their parent; scene roots by the engine. Positions and rotations are kept
// local to the parent; world values are worked out on demand from the chain of parents.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace kd {

class Engine;

enum class Space { Self, World };

class GameObject final : public Object {
public:
    static const char* StaticTypeName() { return "GameObject"; }
    const char* TypeName() const override { return "GameObject"; }

    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    bool CompareTag(std::string_view t) const { return tag == t; }

    // ---- activation
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Activating wakes and enables the subtree's components (every Awake, then every OnEnable,
    // parents first); deactivating disables them (OnDisable, children first).
    void SetActive(bool active);

    // ---- hierarchy
    GameObject* Parent() const;  // nullptr for a scene root
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return children_; }
    size_t ChildCount() const { return children_.size(); }
    GameObject* Child(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
    // Moves this object under `parent` (nullptr: to the scene root), keeping its world pose when
    // `worldPositionStays`. Refuses (and logs) a parent inside this object's own subtree.
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    // A descendant by '/'-separated names relative to this object ("Panel/OkButton"); nullptr if none.
    GameObject* Find(std::string_view path) const;
    // '/'-separated names from the scene root ("Canvas/Panel/OkButton").
    std::string Path() const;
    bool IsChildOf(const GameObject* ancestor) const;  // true for itself too
    Engine* GetEngine() const { return engine_; }

    // ---- transform (degrees for Euler angles; Y up, Z forward)
    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) { localPosition_ = p; ++version_; }
    Quat LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quat q) { localRotation_ = q; ++version_; }
    Vec3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vec3 e) { SetLocalRotation(Quat::Euler(e)); }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) { localScale_ = s; ++version_; }

    Vec3 Position() const;
    void SetPosition(Vec3 p);
    Quat Rotation() const;
    void SetRotation(Quat q);
    Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vec3 e) { SetRotation(Quat::Euler(e)); }
    Vec3 LossyScale() const;
    void SetPositionAndRotation(Vec3 p, Quat q) { SetPosition(p); SetRotation(q); }

    Vec3 Forward() const { return Rotation() * Vec3::Forward(); }
    Vec3 Right() const { return Rotation() * Vec3::Right(); }
    Vec3 Up() const { return Rotation() * Vec3::Up(); }
    Mat4 LocalToWorld() const;
    Mat4 WorldToLocal() const { return LocalToWorld().Inverse(); }
    Vec3 TransformPoint(Vec3 p) const { return LocalToWorld().TransformPoint(p); }
    Vec3 InverseTransformPoint(Vec3 p) const { return WorldToLocal().TransformPoint(p); }
    Vec3 TransformDirection(Vec3 d) const { return Rotation() * d; }
    Vec3 InverseTransformDirection(Vec3 d) const { return Rotation().Inverse() * d; }

    // Moves by `delta`, in the object's own axes (Self) or the world's.
    void Translate(Vec3 delta, Space space = Space::Self);
    // Rotates by Euler angles `euler`, about the object's own axes (Self) or the world's.
    void Rotate(Vec3 euler, Space space = Space::Self);
    void Rotate(Vec3 axis, float degrees, Space space = Space::Self);
    // Rotates about the world-space `axis` through `point`, moving the position with it.
    void RotateAround(Vec3 point, Vec3 axis, float degrees);
    // Turns the forward axis towards `target` (no change when the target is at the position).
    void LookAt(Vec3 target, Vec3 worldUp = Vec3::Up());
    // Bumped on every local change; services compare it to notice objects moved by scripts.
    uint64_t TransformVersion() const;

    // ---- components
    template <class T>
    T* AddComponent() {
        return static_cast<T*>(AttachComponent(std::make_unique<T>(), HooksOf<T>()));
    }
    // Adds a component of a registered type by name; nullptr for an unknown or abstract type.
    Component* AddComponent(const TypeInfo& type);
    Component* AttachComponent(std::unique_ptr<Component> component, uint32_t hooks);

    template <class T>
    Ptr<T> GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) out.push_back(t);
        return out;
    }
    // Depth first, this object first; inactive objects only when `includeInactive`.
    template <class T>
    Ptr<T> GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto t = GetComponent<T>()) return t;
        for (const auto& child : children_)
            if (auto t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    // This object first, then up the parents.
    template <class T>
    Ptr<T> GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->Parent())
            if (auto t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    // First component whose registered type is `type` or derives from it.
    Component* GetComponent(const TypeInfo& type) const;
    Component* GetComponent(std::string_view typeName) const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // ---- building (objects not yet in a live scene: scene loader, Instantiate)
    void SetActiveDetached(bool active) { activeSelf_ = active; }
    void AdoptChildDetached(std::unique_ptr<GameObject> child);

private:
    friend class Engine;
    friend class Component;

    void RefreshHierarchy(bool parentActive);

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (T* t : GetComponents<T>()) out.push_back(t);
        for (const auto& child : children_) child->CollectInChildren<T>(out, includeInactive);
    }

    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
    GameObject* parent_ = nullptr;  // the engine's hidden root for scene roots
    Engine* engine_ = nullptr;      // null while the object is being built off the live scene
    Vec3 localPosition_ = Vec3::Zero();
    Quat localRotation_ = Quat::Identity();
    Vec3 localScale_ = Vec3::One();
    uint64_t version_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool isHiddenRoot_ = false;
    bool destroying_ = false;
};

// Copies `original` and its subtree (components with their registered fields) under `parent`
// (nullptr: the scene root). References inside the copied tree point at the copies; references to
// objects outside it are kept. The copy keeps the original's local pose and activation.
GameObject* Instantiate(const GameObject* original, GameObject* parent = nullptr);
GameObject* Instantiate(const GameObject* original, Vec3 position, Quat rotation, GameObject* parent = nullptr);

// Destroys an object (with its subtree) or a single component at the end of the frame; after
// `delay` seconds of scaled time when given. Null is ignored.
void Destroy(Object* object, float delay = 0.0f);
// Keeps a scene root alive across scene loads (a child is moved to the root first).
void DontDestroyOnLoad(GameObject* object);

}  // namespace kd
