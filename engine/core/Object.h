// Objects and the weak references between them.
//
// Every GameObject and Component is an Object with a slot in one process-wide table. A Ref<T> holds
// the slot index and the generation it was taken at; when the object is deleted the slot's generation
// moves on, so every Ref to it reads as empty from then on, never as a dangling pointer. Zero is the
// null generation. The table grows in fixed chunks that never move, so the background scene loader
// can create objects on its worker thread while the game thread reads other slots.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

namespace kd {

struct Handle {
    uint32_t index = 0;
    uint32_t gen = 0;  // 0: null
    bool IsNull() const { return gen == 0; }
    bool operator==(const Handle&) const = default;
};

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    Handle GetHandle() const { return handle_; }
    // The registered type name ("GameObject", "GameManager", ...).
    virtual const char* TypeName() const = 0;

    // The live object for a handle, or nullptr once it has been deleted.
    static Object* Resolve(Handle handle);
    // Number of live objects (tests and benchmarks).
    static size_t LiveCount();

protected:
    Object();

private:
    Handle handle_;
};

// Thrown when gameplay code uses an empty reference or a missing component. The engine catches it
// around every hook, routine step, delayed call and button handler, logs it once as an authoring
// fault and goes on with the frame, so a scene with a hole in it never takes the game down.
struct AuthoringFault {
    std::string what;
};

[[noreturn]] void ThrowEmptyRef(const char* field, const char* type);

// The untyped part of every Ref: what reflection reads and rewrites (scene binding, Instantiate).
class RefBase {
public:
    Handle GetHandle() const { return handle_; }
    void SetHandle(Handle h) { handle_ = h; }
    Object* GetObject() const { return Object::Resolve(handle_); }
    const char* Field() const { return field_; }
    void SetField(const char* field) { field_ = field; }
    void Reset() { handle_ = {}; }

protected:
    Handle handle_;
    const char* field_ = nullptr;
};

// A weak, generation-checked reference. `field` names where it was bound ("GameManager.Player") so a
// fault can say which field of which component was left empty.
template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) { handle_ = object ? object->GetHandle() : Handle{}; }

    T* Get() const { return static_cast<T*>(Object::Resolve(handle_)); }
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    explicit operator bool() const { return Get() != nullptr; }
    operator T*() const { return Get(); }
    // Refs compare by identity; two empty refs are equal whatever they once pointed at.
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }

private:
    T* Checked() const {
        T* object = Get();
        if (!object) ThrowEmptyRef(field_, T::StaticTypeName());
        return object;
    }
};

// A plain pointer that faults like an empty Ref when used while null: GetComponent returns these, so
// `obj->GetComponent<Text>()->text = "Hi"` on an object without a Text is an authoring fault, not a crash.
template <class T>
class Ptr {
public:
    Ptr() = default;
    Ptr(T* p) : p_(p) {}
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    explicit operator bool() const { return p_ != nullptr; }
    operator T*() const { return p_; }
    T* Get() const { return p_; }

private:
    T* Checked() const {
        if (!p_) ThrowEmptyRef(nullptr, T::StaticTypeName());
        return p_;
    }
    T* p_ = nullptr;
};

}  // namespace kd
