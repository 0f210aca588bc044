// The engine: one live scene of objects, the frame loop, the clock, routines and delayed calls, and
// the services (physics, animation, user interface, audio, rendering) that plug into the loop.
//
// Frame order (docs/engine.md has the reasons):
//   1. services' BeginFrame (input edges, pointer events to widgets); finished background loads
//      report done
//   2. clock advance; pending Start calls
//   3. fixed steps: components' FixedUpdate, then each service's FixedStep (physics and its trigger
//      and collision events), as many steps as the accumulated scaled time holds (capped)
//   4. pending Start calls; components' Update
//   5. timed routines and delayed calls that are due
//   6. services' Update (animation); components' LateUpdate; services' LateUpdate
//   7. destruction of everything destroyed this frame
//   8. a requested scene switch (immediate load or finished background load)
//   9. preference commit when anything was written
// Drawing happens after Frame() returns, by the app's render loop.
//
// One engine is current per process (Engine::Current()); gameplay code reaches it through the static
// helpers below (Time, Application, FindObjectOfType).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace kd {

class Prefs;
class Input;
class SceneManager;

// A platform service attached to the frame loop. All hooks run on the game thread.
class Service {
public:
    virtual ~Service() = default;
    virtual void BeginFrame() {}
    virtual void FixedStep(float /*dt*/) {}
    virtual void Update(float /*dt*/) {}
    virtual void LateUpdate(float /*dt*/) {}
    // The current scene's objects are about to be destroyed for a scene switch.
    virtual void SceneUnloading() {}
    virtual void SceneLoaded() {}
};

struct Clock {
    float deltaTime = 0;            // scaled frame time, seconds
    float unscaledDeltaTime = 0;    // seconds
    float timeScale = 1;            // 0 holds every scaled wait
    float fixedDeltaTime = 0.02f;   // seconds per fixed step
    int maxFixedSteps = 8;          // per frame, so a slow frame cannot spiral
    double time = 0;                // scaled game time since start, seconds
    double unscaledTime = 0;
    uint64_t frameCount = 0;
    bool inFixedStep = false;
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    // Runs one frame of `dt` unscaled seconds.
    void Frame(float dt);

    Clock& clock() { return clock_; }
    Scheduler& scheduler() { return scheduler_; }
    Prefs& prefs() { return *prefs_; }
    Input& input() { return *input_; }
    SceneManager& scenes() { return *scenes_; }

    // ---- objects
    // A new object at the scene root, active.
    GameObject* CreateObject(std::string name = "GameObject");
    // The scene's root objects (persistent ones excluded), in order.
    const std::vector<std::unique_ptr<GameObject>>& Roots() const;
    const std::vector<std::unique_ptr<GameObject>>& PersistentRoots() const;
    // Resolves "A/B/C" from the roots (persistent roots too). Sets `error` when nothing or more
    // than one object matches.
    GameObject* FindPath(std::string_view path, std::string* error = nullptr) const;
    // Walks every component of the scene (persistent objects too) in hierarchy order, objects that
    // are active in the hierarchy only unless `includeInactive`; `fn` returns false to stop.
    void ForEachComponent(bool includeInactive, const std::function<bool(Component*)>& fn) const;
    // The first object active in the hierarchy whose tag is `tag`, in scene order, skipping objects
    // already marked for destruction this frame; null when there is none.
    GameObject* FindWithTag(std::string_view tag) const;
    void Destroy(Object* object, float delay);
    void DontDestroyOnLoad(GameObject* object);

    // Moves a built tree's roots into the live scene and activates them as one batch (scene loads).
    void Adopt(std::vector<std::unique_ptr<GameObject>> roots);
    // Puts a detached object under `parent` (nullptr: the scene root) and activates it (Instantiate).
    GameObject* AttachNew(std::unique_ptr<GameObject> object, GameObject* parent);
    // Destroys every non-persistent object now, firing OnDisable / OnDestroy (scene switch).
    void ClearScene();
    void NotifySceneLoaded();

    // ---- services
    template <class T, class... Args>
    T* AddService(Args&&... args) {
        auto s = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = s.get();
        services_.push_back(std::move(s));
        return raw;
    }
    template <class T>
    T* GetService() const {
        for (const auto& s : services_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    // ---- application
    void Quit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }
    // The development keyboard shortcuts (off unless the game runs with --dev).
    bool devShortcuts = false;
    // Called when the app goes to the background or quits: commits the preference store.
    void Suspend();

    // ---- internals used by GameObject and Component
    void OnActivated(GameObject* object);    // the subtree became active in the hierarchy
    void OnDeactivated(GameObject* object);  // the subtree stopped being active
    void EnableLive(Component* c);
    void DisableLive(Component* c);
    void WakeComponent(Component* c);  // a component added to an active object
    GameObject* HiddenRoot() const { return sceneRoot_.get(); }
    GameObject* PersistentRootObject() const { return persistentRoot_.get(); }

    struct DelayedCall;

private:
    void RunStarts();
    void ActivateBatch(const std::vector<GameObject*>& objects);
    void Dispatch(int list, void (Component::*hook)(), const char* where);
    void RunDelayedCalls();
    void ProcessDestroyQueue();
    void DeleteObject(GameObject* object);
    bool RetireObject(GameObject* object);  // hooks run, marked for release; false if already going
    void ReleaseRetired(const std::vector<GameObject*>& retired);
    void DeleteComponent(Component* component);
    void CompactLists();

    Clock clock_;
    Scheduler scheduler_;
    std::unique_ptr<Prefs> prefs_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<SceneManager> scenes_;
    std::vector<std::unique_ptr<Service>> services_;
    std::unique_ptr<GameObject> sceneRoot_;
    std::unique_ptr<GameObject> persistentRoot_;

    std::vector<Component*> lists_[3];  // Update, LateUpdate, FixedUpdate: nulls are removed later
    bool listsDirty_ = false;
    std::vector<Handle> pendingStarts_;
    std::vector<std::pair<Handle, double>> destroyQueue_;  // object, scaled time it is due
    std::vector<std::unique_ptr<DelayedCall>> delayedCalls_;
    double fixedAccumulator_ = 0;
    bool quitRequested_ = false;
    Engine* previous_ = nullptr;

    friend class Component;
};

// Gameplay-facing clock.
struct Time {
    static float deltaTime() { return Engine::Current().clock().inFixedStep ? fixedDeltaTime() : Engine::Current().clock().deltaTime; }
    static float unscaledDeltaTime() { return Engine::Current().clock().unscaledDeltaTime; }
    static float timeScale() { return Engine::Current().clock().timeScale; }
    static void SetTimeScale(float scale) { Engine::Current().clock().timeScale = scale < 0 ? 0 : scale; }
    static float fixedDeltaTime() { return Engine::Current().clock().fixedDeltaTime; }
    static float time() { return static_cast<float>(Engine::Current().clock().time); }
    static uint64_t frameCount() { return Engine::Current().clock().frameCount; }
};

// The current engine's preference store, for gameplay code.
inline Prefs& Stored() { return Engine::Current().prefs(); }

// First active object with that tag (Engine::FindWithTag), for gameplay code.
inline GameObject* FindWithTag(std::string_view tag) { return Engine::Current().FindWithTag(tag); }

// First active component of type T in the scene, or null.
template <class T>
Ptr<T> FindObjectOfType(bool includeInactive = false) {
    T* found = nullptr;
    Engine::Current().ForEachComponent(includeInactive, [&](Component* c) {
        found = dynamic_cast<T*>(c);
        return found == nullptr;
    });
    return found;
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    Engine::Current().ForEachComponent(includeInactive, [&](Component* c) {
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        return true;
    });
    return out;
}

}  // namespace kd
