// Timed routines: C++20 coroutines owned by a component and resumed by the runtime.
//
//   Routine Blink(Handle<Image> image) {
//       while (true) {
//           co_await WaitForSeconds{0.5f};     // game time
//           if (!image) co_return;             // re-check what you hold after every suspension
//           image->SetEnabled(!image->enabled());
//       }
//   }
//   _blink = StartRoutine(Blink(image));       // runs up to its first co_await at once
//
// A routine may co_await another Routine, which runs inside it to completion. It ends when
// its body returns, when it is stopped through its RoutineHandle, when its component is
// destroyed or its object deactivated. An exception inside it is logged and ends it.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "Engine/Core/Object.h"

namespace Engine {

class Component;
class RoutineScheduler;
struct RoutineRecord;

// Resume after this many seconds of game (scaled) time, in a later frame.
struct WaitForSeconds {
    float seconds;
};
// Resume in the next frame's routine step.
struct NextFrame {};
// Resume in the first later frame in which the condition holds (checked once per frame).
struct WaitUntil {
    std::function<bool()> condition;
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        RoutineRecord* record = nullptr;       // the top-level routine this frame runs in
        std::coroutine_handle<> continuation;  // the routine that awaits this one, if any
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        struct WaitAwaiter {
            RoutineRecord* record;
            bool await_ready() noexcept { return false; }
            void await_suspend(Handle h) noexcept;
            void await_resume() noexcept {}
        };
        WaitAwaiter await_transform(WaitForSeconds wait);
        WaitAwaiter await_transform(NextFrame wait);
        WaitAwaiter await_transform(WaitUntil wait);
        Routine&& await_transform(Routine&& child) { return std::move(child); }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Destroy();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    // Awaiting a child routine: it starts at once and the parent resumes when it returns.
    bool await_ready() const noexcept { return !_handle || _handle.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume();

private:
    friend class RoutineScheduler;
    explicit Routine(Handle h) : _handle(h) {}
    Handle Release() { return std::exchange(_handle, {}); }
    void Destroy() {
        if (_handle) _handle.destroy();
        _handle = {};
    }

    Handle _handle;
};

// Weak reference to a started routine; empty once it has ended or been stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    RoutineHandle(const RoutineHandle& other);
    RoutineHandle& operator=(const RoutineHandle& other);
    ~RoutineHandle();

    [[nodiscard]] bool IsRunning() const { return _life && _life->alive; }
    explicit operator bool() const { return IsRunning(); }
    // True once the handle has been given a started routine, also after that routine ended.
    [[nodiscard]] bool wasStarted() const { return _life != nullptr; }

private:
    friend class RoutineScheduler;
    explicit RoutineHandle(Liveness* life);
    Liveness* _life = nullptr;
};

} // namespace Engine
