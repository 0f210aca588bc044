/*
 * Runs the frame loop and owns the life of the objects in it. Objects hang under two hidden roots,
 * one emptied by ClearScene and one that outlives it, and each activation, deactivation and
 * deletion passes through EnableLive and DisableLive, which keep the three dispatch lists in step
 * with enabledLive_. Hooks may create, disable or destroy anything while a list is being walked,
 * so removals leave null slots, deletions wait in a queue, and both are settled at the end of
 * Frame. Code that must survive a deletion holds a Handle and resolves it again before use.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/SceneManager.h"

namespace kd {

namespace {
Engine* gCurrent = nullptr;
// Tolerance in seconds for rounding in summed times, so a step or a call due now isn't put off a
// whole frame by a tiny shortfall.
constexpr double kTimeSlack = 1e-5;
constexpr int kDestroyPasses = 16;  // OnDestroy may destroy more; bounded so a cycle can't hang a frame
}  // namespace

// One pending Invoke. It holds the owner's handle rather than a pointer, since the owner may be
// deleted before the call is due; cancelled marks both calls taken back and calls already made.
struct Engine::DelayedCall {
    Handle owner;
    std::string op;
    const OpInfo* info = nullptr;
    double due = 0;
    uint64_t frame = 0;
    bool cancelled = false;
};

// Engines nest: the newest becomes current and its destructor restores the one before, so they
// must be destroyed in reverse order of creation. The hidden roots are marked active by hand, as
// no activation pass runs for them.
Engine::Engine() {
    previous_ = gCurrent;
    gCurrent = this;
    auto makeRoot = [this](const char* name) {
        auto root = std::make_unique<GameObject>(name);
        root->isHiddenRoot_ = true;
        root->engine_ = this;
        root->activeInHierarchy_ = true;
        return root;
    };
    sceneRoot_ = makeRoot("(scene)");
    persistentRoot_ = makeRoot("(persistent)");
    prefs_ = std::make_unique<Prefs>();
    input_ = std::make_unique<Input>();
    scenes_ = std::make_unique<SceneManager>(*this);
}

// Deletes scene objects before persistent ones, and both while the scheduler, services and prefs
// still exist, because OnDisable and OnDestroy hooks run here and may use them. The prefs are
// committed after that, so values written by those hooks are included.
Engine::~Engine() {
    scenes_->CancelAll();
    ClearScene();
    // Walks a copy of the root pointers, since DeleteObject erases from children_.
    for (const auto& root : std::vector<GameObject*>([this] {
             std::vector<GameObject*> v;
             for (const auto& c : persistentRoot_->children_) v.push_back(c.get());
             return v;
         }()))
        DeleteObject(root);
    scheduler_.Clear();
    delayedCalls_.clear();
    services_.clear();
    prefs_->Commit();
    gCurrent = previous_;
}

Engine& Engine::Current() {
    assert(gCurrent && "no engine");
    return *gCurrent;
}

bool Engine::HasCurrent() { return gCurrent != nullptr; }

// ---- frame loop ----------------------------------------------------------------------------

void Engine::Frame(float dt) {
    Clock& c = clock_;
    ++c.frameCount;
    c.unscaledDeltaTime = dt;
    // Scaled time drives the game clock: with timeScale 0.5, a dt of 0.02 adds 0.01 to time and
    // 0.02 to unscaledTime. At timeScale 0 no scaled time passes, so fixed steps stop accumulating
    // while Update still runs.
    c.deltaTime = dt * c.timeScale;
    c.time += c.deltaTime;
    c.unscaledTime += dt;
    scheduler_.SetClock(c.time, c.unscaledTime, c.frameCount);

    input_->BeginFrame();
    for (auto& s : services_) s->BeginFrame();
    scenes_->Poll();
    // Starts run here so that a component enabled since the last frame is started before its first
    // FixedUpdate.
    RunStarts();

    fixedAccumulator_ += c.deltaTime;
    int steps = 0;
    // Spends the accumulated time in whole steps and carries the rest over: with a fixedDeltaTime
    // of 0.02 and 0.05 owed, two steps run and 0.01 stays for the next frame.
    while (fixedAccumulator_ + kTimeSlack >= c.fixedDeltaTime && steps < c.maxFixedSteps) {
        c.inFixedStep = true;
        Dispatch(2, &Component::FixedUpdate, "FixedUpdate");
        for (auto& s : services_) s->FixedStep(c.fixedDeltaTime);
        c.inFixedStep = false;
        fixedAccumulator_ -= c.fixedDeltaTime;
        ++steps;
    }
    // After a long frame the backlog is dropped, or each later frame would also run the maximum.
    // With steps of 0.02, a limit of 5 and 0.3 owed, five steps leave 0.2, which is cut to 0.02.
    if (steps == c.maxFixedSteps) fixedAccumulator_ = std::min<double>(fixedAccumulator_, c.fixedDeltaTime);

    // Second start point, for components enabled during the fixed steps, so that they are started
    // before Update.
    RunStarts();
    Dispatch(0, &Component::Update, "Update");
    scheduler_.Resume();
    RunDelayedCalls();
    for (auto& s : services_) s->Update(c.deltaTime);
    Dispatch(1, &Component::LateUpdate, "LateUpdate");
    for (auto& s : services_) s->LateUpdate(c.deltaTime);

    // Deletion comes after the last hook pass of the frame, so an object passed to Destroy stays
    // valid until here. The lists are compacted last because both steps above can leave null slots
    // in them.
    ProcessDestroyQueue();
    scenes_->ApplyPending();
    CompactLists();
    if (prefs_->Dirty()) prefs_->Commit();
}

// Takes the pending list away before walking it, because a Start may enable further components.
// Those land in the emptied list and are started by the next round of the outer loop, within the
// same call.
void Engine::RunStarts() {
    while (!pendingStarts_.empty()) {
        std::vector<Handle> batch;
        batch.swap(pendingStarts_);
        for (Handle h : batch) {
            auto* c = static_cast<Component*>(Object::Resolve(h));
            if (!c) continue;
            // Cleared before the checks below, so a component that was disabled before its Start
            // is queued again when it is next enabled.
            c->startPending_ = false;
            if (!c->enabledLive_ || c->started_ || c->destroying_) continue;
            c->started_ = true;
            Guarded(c, "Start", [c] { c->Start(); });
        }
    }
}

// Walks by index because a hook may enrol components and make the vector reallocate. Null slots
// belong to components disabled since the last compaction, and one enabled but not yet started is
// passed over until RunStarts reaches it. A hook that throws is reported and the pass goes on with
// the next component.
void Engine::Dispatch(int list, void (Component::*hook)(), const char* where) {
    std::vector<Component*>& components = lists_[list];
    const size_t n = components.size();  // components enrolled during the pass wait for the next
    for (size_t i = 0; i < n; ++i) {
        Component* c = components[i];
        if (!c || !c->started_) continue;
        try {
            (c->*hook)();
        } catch (...) {
            ReportFault(c, where, std::current_exception());
        }
    }
}

// Closes the null slots while keeping the order, and rewrites each stored index: in {A, null, B},
// B moves from 2 to 1. Must not run while Dispatch walks a list, since shifted entries would be
// skipped.
void Engine::CompactLists() {
    if (!listsDirty_) return;
    listsDirty_ = false;
    for (int list = 0; list < 3; ++list) {
        auto& v = lists_[list];
        size_t out = 0;
        for (size_t i = 0; i < v.size(); ++i) {
            if (!v[i]) continue;
            v[i]->listIndex_[list] = static_cast<int>(out);
            v[out++] = v[i];
        }
        v.resize(out);
    }
}

// ---- lifecycle -----------------------------------------------------------------------------

namespace {
// Parents come before children, which gives Awake its order. An inactive object cuts off its whole
// subtree.
void CollectActive(GameObject* o, std::vector<GameObject*>& out) {
    if (!o->activeInHierarchy()) return;
    out.push_back(o);
    for (const auto& child : o->Children()) CollectActive(child.get(), out);
}
// Children come before parents, inactive ones included, for taking a subtree down.
void CollectPostOrder(GameObject* o, std::vector<GameObject*>& out) {
    for (const auto& child : o->Children()) CollectPostOrder(child.get(), out);
    out.push_back(o);
}
// A copy of the pointers, because hooks called during a walk may add components to the object.
std::vector<Component*> Snapshot(const GameObject* o) {
    std::vector<Component*> v;
    for (const auto& c : o->Components()) v.push_back(c.get());
    return v;
}
void SetEngine(GameObject* o, Engine* engine, void (*set)(GameObject*, Engine*)) {
    set(o, engine);
    for (const auto& child : o->Children()) SetEngine(child.get(), engine, set);
}
}  // namespace

void Engine::OnActivated(GameObject* object) {
    std::vector<GameObject*> objects;
    CollectActive(object, objects);
    ActivateBatch(objects);
}

void Engine::ActivateBatch(const std::vector<GameObject*>& objects) {
    // Every Awake of the batch runs before any OnEnable, so components can find each other in OnEnable.
    std::vector<std::vector<Component*>> snapshots;
    snapshots.reserve(objects.size());
    for (GameObject* o : objects) {
        // Taken just before this object's own Awakes, so it includes components that earlier
        // Awakes in the batch added here. Those may have woken already, hence the awoken_ test.
        snapshots.push_back(Snapshot(o));
        for (Component* c : snapshots.back()) {
            if (c->awoken_ || c->destroying_ || !o->activeInHierarchy()) continue;
            c->awoken_ = true;
            Guarded(c, "Awake", [c] { c->Awake(); });
        }
    }
    for (size_t i = 0; i < objects.size(); ++i) {
        for (Component* c : snapshots[i]) {
            if (!Object::Resolve(c->GetHandle())) continue;
            // Tested afresh, because an Awake or an earlier OnEnable may have disabled this
            // component, deactivated its object or enabled it already.
            if (c->enabled_ && c->awoken_ && !c->enabledLive_ && !c->destroying_ && objects[i]->activeInHierarchy())
                EnableLive(c);
        }
    }
}

// Expects the hierarchy's active flags to be updated already, as RetireObject does with
// RefreshHierarchy. The flag is read again for each object, so one that an OnDisable hook has
// reactivated is left alone.
void Engine::OnDeactivated(GameObject* object) {
    std::vector<GameObject*> objects;
    CollectPostOrder(object, objects);
    for (GameObject* o : objects) {
        if (o->activeInHierarchy()) continue;
        for (Component* c : Snapshot(o))
            if (c->enabledLive_) DisableLive(c);
    }
}

// Brings a single component to life outside a batch. awoken_ is set before the call so that an
// activation triggered from inside Awake can't wake it a second time, and the conditions for
// enabling are read after Awake, which may have changed them.
void Engine::WakeComponent(Component* c) {
    if (!c->awoken_) {
        c->awoken_ = true;
        Guarded(c, "Awake", [c] { c->Awake(); });
    }
    if (c->enabled_ && !c->enabledLive_ && !c->destroying_ && c->gameObject_->activeInHierarchy()) EnableLive(c);
}

// Enrols the component and queues its Start before calling OnEnable, so an OnEnable that disables
// its own component finds complete bookkeeping for DisableLive to undo. Bits 0, 1 and 2 of hooks_
// stand for the list of the same index. startPending_ prevents a second queue entry when a
// component is switched off and on again before its Start.
void Engine::EnableLive(Component* c) {
    if (c->enabledLive_) return;
    c->enabledLive_ = true;
    for (int list = 0; list < 3; ++list) {
        if (!(c->hooks_ & (1u << list))) continue;
        c->listIndex_[list] = static_cast<int>(lists_[list].size());
        lists_[list].push_back(c);
    }
    if (!c->started_ && !c->startPending_) {
        c->startPending_ = true;
        pendingStarts_.push_back(c->GetHandle());
    }
    Guarded(c, "OnEnable", [c] { c->OnEnable(); });
}

void Engine::DisableLive(Component* c) {
    if (!c->enabledLive_) return;
    c->enabledLive_ = false;
    for (int list = 0; list < 3; ++list) {
        int& index = c->listIndex_[list];
        if (index < 0) continue;
        // Nulled rather than erased, since Dispatch may be in the middle of this list and the
        // indices stored in other components must stay right.
        lists_[list][static_cast<size_t>(index)] = nullptr;
        index = -1;
        listsDirty_ = true;
    }
    Guarded(c, "OnDisable", [c] { c->OnDisable(); });
}

// ---- objects -------------------------------------------------------------------------------

GameObject* Engine::CreateObject(std::string name) {
    return AttachNew(std::make_unique<GameObject>(std::move(name)), nullptr);
}

GameObject* Engine::AttachNew(std::unique_ptr<GameObject> object, GameObject* parent) {
    GameObject* raw = object.get();
    GameObject* target = parent ? parent : sceneRoot_.get();
    // The whole subtree learns its engine before it is attached and woken, so hooks run by the
    // activation can already reach it.
    SetEngine(raw, this, [](GameObject* o, Engine* e) { o->engine_ = e; });
    target->AdoptChildDetached(std::move(object));
    if (raw->activeInHierarchy()) OnActivated(raw);
    return raw;
}

// Attaches all the roots before waking any, so an Awake in the first root can find objects in the
// last.
void Engine::Adopt(std::vector<std::unique_ptr<GameObject>> roots) {
    std::vector<GameObject*> raws;
    for (auto& root : roots) {
        GameObject* raw = root.get();
        SetEngine(raw, this, [](GameObject* o, Engine* e) { o->engine_ = e; });
        sceneRoot_->AdoptChildDetached(std::move(root));
        raws.push_back(raw);
    }
    std::vector<GameObject*> objects;
    for (GameObject* raw : raws) CollectActive(raw, objects);
    ActivateBatch(objects);
}

const std::vector<std::unique_ptr<GameObject>>& Engine::Roots() const { return sceneRoot_->children_; }
const std::vector<std::unique_ptr<GameObject>>& Engine::PersistentRoots() const { return persistentRoot_->children_; }

namespace {
// Collects every match rather than stopping at the first, so that FindPath can tell a unique path
// from an ambiguous one.
void MatchPath(GameObject* o, const std::vector<std::string_view>& parts, size_t depth, std::vector<GameObject*>& out) {
    if (o->name != parts[depth]) return;
    if (depth + 1 == parts.size()) {
        out.push_back(o);
        return;
    }
    for (const auto& child : o->Children()) MatchPath(child.get(), parts, depth + 1, out);
}
}  // namespace

// Splits the path at slashes and drops empty parts, so "/Canvas//Panel/" means Canvas, then Panel.
// Succeeds just for a single match across both hidden roots; an empty path or two objects with the
// same path give null and a reason.
GameObject* Engine::FindPath(std::string_view path, std::string* error) const {
    std::vector<std::string_view> parts;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        if (!part.empty()) parts.push_back(part);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    std::vector<GameObject*> found;
    if (!parts.empty()) {
        for (const auto* root : {sceneRoot_.get(), persistentRoot_.get()})
            for (const auto& child : root->children_) MatchPath(child.get(), parts, 0, found);
    }
    if (found.size() == 1) return found.front();
    if (error) *error = found.empty() ? "no object at that path" : std::to_string(found.size()) + " objects match that path";
    return nullptr;
}

namespace {
// False means that fn asked to stop, and it ends the walk at every level. A skipped inactive
// subtree returns true so that its siblings are still visited.
bool Walk(const GameObject* o, bool includeInactive, const std::function<bool(Component*)>& fn) {
    if (!includeInactive && !o->activeInHierarchy()) return true;
    for (const auto& c : o->Components())
        if (!fn(c.get())) return false;
    for (const auto& child : o->Children())
        if (!Walk(child.get(), includeInactive, fn)) return false;
    return true;
}
}  // namespace

void Engine::ForEachComponent(bool includeInactive, const std::function<bool(Component*)>& fn) const {
    for (const auto* root : {sceneRoot_.get(), persistentRoot_.get()})
        for (const auto& child : root->children_)
            if (!Walk(child.get(), includeInactive, fn)) return;
}

namespace {
GameObject* TaggedIn(GameObject* o, std::string_view tag, const std::vector<Handle>& dying) {
    if (!o->activeInHierarchy()) return nullptr;
    if (o->CompareTag(tag) && std::find(dying.begin(), dying.end(), o->GetHandle()) == dying.end()) return o;
    for (const auto& child : o->Children())
        if (GameObject* found = TaggedIn(child.get(), tag, dying)) return found;
    return nullptr;
}
}  // namespace

// Objects already due for destruction are passed over although they exist until the end of the
// frame, so a search right after Destroy can find a replacement with the same tag. One whose delay
// hasn't run out is still found.
GameObject* Engine::FindWithTag(std::string_view tag) const {
    std::vector<Handle> dying;
    for (const auto& [handle, due] : destroyQueue_)
        if (due <= clock_.time) dying.push_back(handle);
    for (const auto* root : {sceneRoot_.get(), persistentRoot_.get()})
        for (const auto& child : root->children_)
            if (GameObject* found = TaggedIn(child.get(), tag, dying)) return found;
    return nullptr;
}

// Queues a handle, so asking twice is harmless: within one batch destroying_ stops the second
// request, and later the handle resolves to nothing. A negative delay counts as zero.
void Engine::Destroy(Object* object, float delay) {
    if (!object) return;
    destroyQueue_.push_back({object->GetHandle(), clock_.time + std::max(0.0f, delay)});
}

void Engine::DontDestroyOnLoad(GameObject* object) {
    if (object->Parent()) {
        Log::Get().Warning("DontDestroyOnLoad: " + object->Path() + " is not a root object; moving it to the root");
        object->SetParent(nullptr);
    }
    auto& roots = sceneRoot_->children_;
    auto it = std::find_if(roots.begin(), roots.end(), [object](const auto& r) { return r.get() == object; });
    if (it == roots.end()) return;  // already persistent
    // Ownership moves straight from one child list to the other, so the object stays active and no
    // OnDisable or OnEnable fires.
    std::unique_ptr<GameObject> moved = std::move(*it);
    roots.erase(it);
    moved->parent_ = persistentRoot_.get();
    persistentRoot_->children_.push_back(std::move(moved));
}

// Each pass takes out the entries that are due and leaves the others queued. OnDestroy hooks may
// queue more, which the next pass handles in the same frame; what remains after the last pass
// waits for the next frame.
void Engine::ProcessDestroyQueue() {
    for (int pass = 0; pass < kDestroyPasses && !destroyQueue_.empty(); ++pass) {
        std::vector<Handle> due;
        // Entries still waiting go to the front and due ones to the back, both in the order of
        // request. With time at 10, a delay of 0.5 gives 10.5 and stays in front until the clock
        // reaches it.
        auto keep = std::stable_partition(destroyQueue_.begin(), destroyQueue_.end(), [this](const auto& entry) {
            return entry.second > clock_.time + kTimeSlack;
        });
        for (auto it = keep; it != destroyQueue_.end(); ++it) due.push_back(it->first);
        destroyQueue_.erase(keep, destroyQueue_.end());
        if (due.empty()) return;
        std::vector<GameObject*> retired;
        for (Handle h : due) {
            Object* o = Object::Resolve(h);
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                if (RetireObject(go)) retired.push_back(go);
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                DeleteComponent(c);
            }
        }
        // Freed after the whole batch has run its hooks, so objects retired together still exist
        // during each other's OnDestroy.
        ReleaseRetired(retired);
    }
}

void Engine::DeleteObject(GameObject* object) {
    if (RetireObject(object)) ReleaseRetired({object});
}

// Runs the end-of-life hooks of a subtree without freeing it; ReleaseRetired must follow. Returns
// false for a hidden root or an object already being retired, so nothing is retired twice. The
// whole subtree is marked first, which makes a hook's attempt to delete part of it do nothing.
bool Engine::RetireObject(GameObject* object) {
    if (object->destroying_ || object->isHiddenRoot_) return false;
    std::vector<GameObject*> subtree;
    CollectPostOrder(object, subtree);
    for (GameObject* o : subtree) o->destroying_ = true;
    // Every OnDisable of the active subtree fires here, before the first OnDestroy below.
    if (object->activeInHierarchy()) {
        object->RefreshHierarchy(false);
        OnDeactivated(object);
    }
    for (GameObject* o : subtree) {
        for (Component* c : Snapshot(o)) {
            // From here on SetEnabled fires no hooks, so OnDestroy can't bring the component back
            // into the lists.
            c->destroying_ = true;
            if (c->enabledLive_) DisableLive(c);
            if (c->awoken_) Guarded(c, "OnDestroy", [c] { c->OnDestroy(); });
        }
    }
    return true;
}

void Engine::ReleaseRetired(const std::vector<GameObject*>& retired) {
    // Each parent's child list is compacted once, however many of its children go: erasing them one
    // by one would shift the list for every deletion. A retired object under a retired parent goes
    // with its parent.
    std::vector<GameObject*> parents;
    for (GameObject* o : retired) {
        GameObject* parent = o->parent_;
        if (parent->destroying_) continue;
        if (std::find(parents.begin(), parents.end(), parent) == parents.end()) parents.push_back(parent);
    }
    // Erasing the owning pointer frees the object together with its children and components.
    for (GameObject* parent : parents)
        std::erase_if(parent->children_, [](const auto& child) { return child->destroying_; });
}

// Frees the component at once, so c must not be used after the erase at the end.
void Engine::DeleteComponent(Component* c) {
    if (c->destroying_) return;
    c->destroying_ = true;
    if (c->enabledLive_) DisableLive(c);
    if (c->awoken_) Guarded(c, "OnDestroy", [c] { c->OnDestroy(); });
    auto& list = c->gameObject_->components_;
    auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
    if (it != list.end()) list.erase(it);
}

// Services are told first, while the scene's objects still exist. Persistent objects are left
// alone, and their pending starts survive the clean-up below, which drops just the handles that no
// longer resolve.
void Engine::ClearScene() {
    for (auto& s : services_) s->SceneUnloading();
    std::vector<GameObject*> roots;
    for (const auto& r : sceneRoot_->children_) roots.push_back(r.get());
    std::vector<GameObject*> retired;
    for (GameObject* r : roots)
        if (RetireObject(r)) retired.push_back(r);
    ReleaseRetired(retired);
    pendingStarts_.erase(std::remove_if(pendingStarts_.begin(), pendingStarts_.end(),
                                        [](Handle h) { return Object::Resolve(h) == nullptr; }),
                         pendingStarts_.end());
    CompactLists();
}

void Engine::NotifySceneLoaded() {
    for (auto& s : services_) s->SceneLoaded();
}

void Engine::Suspend() { prefs_->Commit(); }

// ---- delayed calls -------------------------------------------------------------------------

void Engine::RunDelayedCalls() {
    // Calls added by an operation during this pass land beyond n and wait. The entries are held by
    // pointer, so the reference d stays valid when the vector grows.
    const size_t n = delayedCalls_.size();
    for (size_t i = 0; i < n; ++i) {
        DelayedCall& d = *delayedCalls_[i];
        if (d.cancelled) continue;
        auto* owner = static_cast<Component*>(Object::Resolve(d.owner));
        if (!owner) {
            d.cancelled = true;
            continue;
        }
        // The frame test makes even a delay of zero wait: a call scheduled during Update in frame
        // 7 runs in frame 8 at the earliest.
        if (clock_.frameCount <= d.frame || clock_.time < d.due - kTimeSlack) continue;
        d.cancelled = true;  // before the call, so the operation can schedule itself again
        const OpInfo* info = d.info;
        Guarded(owner, "delayed call " + d.op, [info, owner] { info->call(owner, OpArg{}); });
    }
    delayedCalls_.erase(std::remove_if(delayedCalls_.begin(), delayedCalls_.end(), [](const auto& d) { return d->cancelled; }),
                        delayedCalls_.end());
}

// Accepts just operations without arguments, since RunDelayedCalls passes an empty OpArg. Each
// call adds its own entry, so invoking the same operation twice runs it twice.
void Component::Invoke(std::string_view op, float seconds) {
    if (!Engine::HasCurrent()) return;
    Engine& engine = Engine::Current();
    const TypeInfo* info = Info();
    const OpInfo* found = info ? info->FindOp(op) : nullptr;
    if (!found || found->arg != ArgKind::None) {
        const std::string line = "authoring fault: " + Describe() + ": no operation \"" + std::string(op) +
                                 "\" without arguments to call later";
        Log::Get().Once(LogLevel::Warning, line, line);
        return;
    }
    auto call = std::make_unique<Engine::DelayedCall>();
    call->owner = GetHandle();
    call->op = std::string(op);
    call->info = found;
    call->due = engine.clock_.time + std::max(0.0f, seconds);
    call->frame = engine.clock_.frameCount;
    engine.delayedCalls_.push_back(std::move(call));
}

// Marks entries instead of erasing them, because an operation may call this while RunDelayedCalls
// is walking the list; that function removes them after its pass.
void Component::CancelInvoke() {
    if (!Engine::HasCurrent()) return;
    for (auto& d : Engine::Current().delayedCalls_)
        if (d->owner == GetHandle()) d->cancelled = true;
}

void Component::CancelInvoke(std::string_view op) {
    if (!Engine::HasCurrent()) return;
    for (auto& d : Engine::Current().delayedCalls_)
        if (d->owner == GetHandle() && d->op == op) d->cancelled = true;
}

// Inside the delayed operation itself this is false unless another call to it is waiting, since
// the running entry is marked before the call.
bool Component::IsInvoking(std::string_view op) const {
    if (!Engine::HasCurrent()) return false;
    for (const auto& d : Engine::Current().delayedCalls_)
        if (d->owner == GetHandle() && d->op == op && !d->cancelled) return true;
    return false;
}

}  // namespace kd
