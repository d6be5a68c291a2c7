// Routine: a timed routine written as a C++20 coroutine. A component starts one
// with StartRoutine; inside, `co_await` one of the waits below, or another Routine.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

// Scaled seconds: stops while timeScale is 0.
struct WaitForSeconds {
    float seconds;
};
// Real seconds: goes on while the game is paused.
struct WaitForSecondsRealtime {
    float seconds;
};
// Resumes in the next frame.
struct NextFrame {};
// Resumes in the first frame in which the predicate holds (checked once per frame).
struct WaitUntil {
    std::function<bool()> predicate;
};

// Identifies a started routine; StopRoutine takes it. Zero means none.
struct RoutineHandle {
    uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class WaitKind : uint8_t { None, Scaled, Realtime, Frame, Until };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        double until = 0.0;  // scaled or real time, by wait kind
        uint64_t suspendedFrame = 0;
        std::function<bool()> predicate;
        Handle child;  // a nested routine this one is waiting for

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        std::suspend_always await_transform(WaitForSeconds w);
        std::suspend_always await_transform(WaitForSecondsRealtime w);
        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(WaitUntil w);
        struct ChildAwaiter {
            bool done;
            bool await_ready() const noexcept { return done; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        // Runs the nested routine up to its first wait; this one resumes after it ends.
        ChildAwaiter await_transform(Routine child);
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    explicit operator bool() const { return static_cast<bool>(handle_); }
    Handle Release() { return std::exchange(handle_, {}); }

    // Whether the routine's innermost wait is over (used by the scheduler).
    static bool Ready(Handle h);
    // Resumes the innermost routine and unwinds finished nested ones.
    // Returns true when the whole routine has finished.
    static bool Step(Handle h);
    // Destroys a routine together with any nested routine it is waiting for.
    static void DestroyChain(Handle h);

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

}  // namespace engine
