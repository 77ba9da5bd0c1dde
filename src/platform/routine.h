#pragma once
// Frame routines: C++20 coroutines stepped by the world once per frame.
//
//   Routine Blink(Ref<GameObject> light) {
//       while (true) {
//           co_await Seconds(0.5f);          // game time; never ends before the next frame
//           if (!light) co_return;           // check Refs after every wait
//           light->SetActive(!light->activeSelf());
//       }
//   }
//   behaviour.StartCoroutine(Blink(lamp));  // the first step runs inside this call
//
// A routine belongs to the behaviour that started it: deactivating or destroying that behaviour's
// object ends it (at the latest at its next wait), and its locals' destructors run.
#include <cstddef>
#include <cstdint>
#include <utility>

#include "platform/coroutine.h"

namespace engine {

enum class WaitKind : std::uint8_t { None, NextFrame, Seconds, While };

struct RoutinePromise;

class Routine {
  public:
    using promise_type = RoutinePromise;
    using Handle = co::coroutine_handle<RoutinePromise>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Gives up ownership of the coroutine frame (the scheduler takes it).
    Handle Release() { return std::exchange(handle_, {}); }
    bool valid() const { return static_cast<bool>(handle_); }

  private:
    Handle handle_{};
};

struct RoutinePromise {
    // What the routine waits for; read by the scheduler.
    WaitKind wait = WaitKind::None;
    double resumeAt = 0.0;               // game time, for Seconds
    std::uint64_t waitFrame = 0;         // frame in which the wait began
    bool (*predicate)(void*) = nullptr;  // for While; true means keep waiting
    void* predicateState = nullptr;
    bool finished = false;

    Routine get_return_object() { return Routine(Routine::Handle::from_promise(*this)); }
    co::suspend_always initial_suspend() noexcept { return {}; }
    co::suspend_always final_suspend() noexcept {
        finished = true;
        return {};
    }
    void return_void() {}
    void unhandled_exception();

    // Coroutine frames come from a size-class free list, so a routine started per shot or per
    // flight does not reach the general allocator once the game runs.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);
};

// Awaitables. Each records its wait in the promise and suspends.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

struct Seconds {
    explicit Seconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

// Waits while `predicate()` is true, checked once per frame from the next frame on.
template <class F>
struct WaitWhileAwaiter {
    F predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept {
        auto& p = h.promise();
        p.wait = WaitKind::While;
        p.waitFrame = CurrentFrame();
        p.predicate = [](void* self) -> bool { return static_cast<WaitWhileAwaiter*>(self)->predicate(); };
        p.predicateState = this;
    }
    void await_resume() const noexcept {}
    static std::uint64_t CurrentFrame();
};

template <class F>
WaitWhileAwaiter<F> WaitWhile(F predicate) {
    return WaitWhileAwaiter<F>{std::move(predicate)};
}

namespace detail {
std::uint64_t CurrentFrameCount();
}
template <class F>
std::uint64_t WaitWhileAwaiter<F>::CurrentFrame() {
    return detail::CurrentFrameCount();
}

}  // namespace engine
