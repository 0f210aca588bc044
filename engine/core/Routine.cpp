/*
 * Drives suspended coroutines from a clock that the caller sets. Start runs a routine up to its
 * first wait; the awaiter finds the scheduler through a thread-local, and SuspendCurrent records
 * in the running entry what it waits for. Resume compares those records with the values last given
 * to SetClock and continues the routines that are due. Ended or cancelled entries are first only
 * marked, and Sweep takes them out and frees their frames.
 */
#include "engine/core/Routine.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace kd {

namespace {
// Waits are compared with a little slack: frame times are floats added up in a double, and ninety
// sixtieths of a second must count as a second and a half.
constexpr double kTimeSlack = 1e-5;
enum WaitKind { kRunning = 0, kFrame = 1, kSeconds = 2, kRealtime = 3 };
thread_local Scheduler* tlsScheduler = nullptr;
}  // namespace

// Held by pointer in `entries_`, so a reference to an entry stays good when a routine starts
// another one and the vector grows. `resume` may belong to a nested routine, while `root` is the
// outermost frame, the one tested for completion and destroyed.
struct Scheduler::Entry {
    RoutineId id = 0;
    Handle owner;
    Routine::Handle root;
    std::coroutine_handle<> resume;
    int kind = kRunning;
    double deadline = 0;
    uint64_t waitFrame = 0;
    bool cancelled = false;
    bool done = false;
};

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

void WaitForSeconds::await_suspend(std::coroutine_handle<> h) const {
    // With no scheduler running on this thread the coroutine still suspends, but no entry records
    // its handle and no scheduler will wake it.
    if (tlsScheduler) tlsScheduler->SuspendCurrent(h, kSeconds, seconds);
}
void NextFrame::await_suspend(std::coroutine_handle<> h) const {
    if (tlsScheduler) tlsScheduler->SuspendCurrent(h, kFrame, 0);
}
void WaitForSecondsRealtime::await_suspend(std::coroutine_handle<> h) const {
    if (tlsScheduler) tlsScheduler->SuspendCurrent(h, kRealtime, seconds);
}

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() { Clear(); }

void Scheduler::SetClock(double time, double realtime, uint64_t frame) {
    time_ = time;
    realtime_ = realtime;
    frame_ = frame;
}

RoutineId Scheduler::Start(Component* owner, Routine routine) {
    // Release takes the frame out of the Routine, whose destructor would otherwise destroy it when
    // the parameter goes away.
    Routine::Handle root = routine.Release();
    if (!root) return 0;
    auto entry = std::make_unique<Entry>();
    entry->id = nextId_++;
    entry->owner = owner ? owner->GetHandle() : Handle{};
    entry->root = root;
    Entry& e = *entry;
    entries_.push_back(std::move(entry));
    Run(e, root);
    return e.id;
}

void Scheduler::SuspendCurrent(std::coroutine_handle<> h, int kind, double seconds) {
    if (!current_) return;
    current_->resume = h;
    current_->kind = kind;
    current_->waitFrame = frame_;
    current_->deadline = kind == kSeconds ? time_ + seconds : realtime_ + seconds;
}

void Scheduler::Run(Entry& entry, std::coroutine_handle<> h) {
    // Saved and restored because a routine may start another from its own body, and the outer
    // one's next wait must land in its own entry.
    Entry* previous = current_;
    Scheduler* previousScheduler = tlsScheduler;
    current_ = &entry;
    tlsScheduler = this;
    entry.kind = kRunning;
    ++running_;
    h.resume();
    --running_;
    current_ = previous;
    tlsScheduler = previousScheduler;
    if (entry.root.done()) {
        entry.done = true;
        needsSweep_ = true;
        // The final awaiter always suspends, so the finished frame still exists and its promise
        // can be read here.
        if (std::exception_ptr error = entry.root.promise().error) {
            auto* owner = static_cast<Component*>(Object::Resolve(entry.owner));
            ReportFault(owner, "a timed routine", error);
        }
    }
}

void Scheduler::Resume() {
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        Entry& e = *entries_[i];
        if (e.done || e.cancelled) continue;
        if (!e.owner.IsNull() && !Object::Resolve(e.owner)) {
            e.cancelled = true;
            needsSweep_ = true;
            continue;
        }
        bool ready = false;
        switch (e.kind) {
            case kFrame: ready = frame_ > e.waitFrame; break;
            // A zero wait begun in frame 7 ends in frame 8 at the earliest. A 1.5 second wait
            // begun at time 10 is due at 11.5, and the slack lets 11.499995 pass.
            case kSeconds: ready = frame_ > e.waitFrame && time_ >= e.deadline - kTimeSlack; break;
            case kRealtime: ready = frame_ > e.waitFrame && realtime_ >= e.deadline - kTimeSlack; break;
            default: break;
        }
        if (ready) Run(e, e.resume);
    }
    Sweep();
}

void Scheduler::Stop(RoutineId id) {
    for (auto& e : entries_) {
        if (e->id == id) {
            e->cancelled = true;
            needsSweep_ = true;
        }
    }
    Sweep();
}

void Scheduler::StopAll(const Component* owner) {
    Handle h = owner->GetHandle();
    for (auto& e : entries_) {
        if (e->owner == h) {
            e->cancelled = true;
            needsSweep_ = true;
        }
    }
    Sweep();
}

void Scheduler::Sweep() {
    if (running_ > 0 || !needsSweep_) return;
    // Reset before the frames are destroyed, so that a stop requested by one of their destructors
    // can set it again.
    needsSweep_ = false;
    // Destroying a frame can run destructors that start or stop routines; take the dead ones out first.
    std::vector<std::unique_ptr<Entry>> dead;
    auto keep = std::stable_partition(entries_.begin(), entries_.end(), [](const auto& e) {
        return !(e->done || e->cancelled);
    });
    std::move(keep, entries_.end(), std::back_inserter(dead));
    entries_.erase(keep, entries_.end());
    for (auto& e : dead) e->root.destroy();
}

void Scheduler::Clear() {
    for (auto& e : entries_) e->cancelled = true;
    needsSweep_ = true;
    int running = running_;
    running_ = 0;
    Sweep();
    running_ = running;
}

size_t Scheduler::Count() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](const auto& e) {
        return !(e->done || e->cancelled) && (e->owner.IsNull() || Object::Resolve(e->owner));
    }));
}

}  // namespace kd
