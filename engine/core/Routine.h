// Timed routines as C++20 coroutines.
//
//     Routine GameManager::LevelInfo() {
//         co_await WaitForSeconds{1.0f};
//         Info->SetActive(true);
//     }
//     ...
//     StartCoroutine(LevelInfo());
//
// A routine runs at once up to its first wait when started, then resumes in the routine phase of the
// frame loop (after Update, before LateUpdate): after one frame for NextFrame, or in the first frame
// whose scaled game time reaches the deadline for WaitForSeconds (never in the frame it started
// waiting, so a zero wait is one frame). A time scale of 0 holds every scaled wait. A routine may
// `co_await` another Routine; the inner one runs at once and the outer one goes on when it ends.
//
// Rules that keep g++ 12 from miscompiling coroutines: every co_await is its own statement, never
// inside an aggregate initialiser or an if/while/switch condition; no capturing coroutine lambdas; no
// reference parameters (the caller's object may be gone when the routine resumes).
//
// Design note: the scheduler owns each started routine's frame through a RoutineEntry. The entry
// records the owner component's handle, so a routine whose owner has been deleted is simply never
// resumed again and its frame is freed at the next sweep. Cancelling marks the entry; frames are only
// destroyed when no routine is running, so a routine can stop itself or its owner's other routines.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace kd {

using RoutineId = uint64_t;  // 0: none

class Routine {
public:
    struct promise_type {
        std::coroutine_handle<> continuation;  // the routine awaiting this one, if any
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto next = h.promise().continuation;
                return next ? next : std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

    // Awaiting a routine runs it inside the caller.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> caller) noexcept {
        handle_.promise().continuation = caller;
        return handle_;
    }
    void await_resume() const {
        if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
    }

private:
    Handle handle_;
};

// Waits `seconds` of scaled game time (at least one frame).
struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

// Waits until the next frame's routine phase. Runs under a time scale of 0 too.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

// Waits `seconds` of unscaled time: for the few panels that animate while the game is paused.
struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

class Component;

// The routine scheduler of the engine. Game-thread only.
class Scheduler {
public:
    Scheduler();
    ~Scheduler();

    RoutineId Start(Component* owner, Routine routine);
    void Stop(RoutineId id);
    void StopAll(const Component* owner);

    // The clock waits are measured on: scaled game time, unscaled time, frame count. Set by the
    // engine at the start of every frame.
    void SetClock(double time, double realtime, uint64_t frame);
    // Resumes every routine whose wait is over; routines started during the pass wait for the next.
    void Resume();
    // Ends every routine (scene teardown, engine shutdown).
    void Clear();

    size_t Count() const;  // live routines
    // Called by the awaiters while a routine is running.
    void SuspendCurrent(std::coroutine_handle<> h, int kind, double deadline);

private:
    struct Entry;
    void Run(Entry& entry, std::coroutine_handle<> h);
    void Sweep();

    std::vector<std::unique_ptr<Entry>> entries_;
    Entry* current_ = nullptr;
    RoutineId nextId_ = 1;
    double time_ = 0, realtime_ = 0;
    uint64_t frame_ = 0;
    int running_ = 0;
    bool needsSweep_ = false;
};

}  // namespace kd
