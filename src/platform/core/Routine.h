#pragma once
// Routines are C++20 coroutines that the frame resumes: after the next frame,
// after seconds of game time, at the end of the frame, or once a condition
// holds. A routine belongs to a component's object and stops when that
// object is deactivated or destroyed (not when the component is disabled).
#include "platform/core/Coroutine.h"
#include <exception>
#include <functional>
#include <utility>

namespace tether {

class Routine {
  public:
    struct promise_type {
        Routine get_return_object() {
            return Routine(co::coroutine_handle<promise_type>::from_promise(*this));
        }
        co::suspend_always initial_suspend() noexcept { return {}; }
        co::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
        std::exception_ptr error;
    };
    using Handle = co::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_handle(h) {}
    Routine(Routine&& o) noexcept : m_handle(std::exchange(o.m_handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (m_handle) m_handle.destroy();
            m_handle = std::exchange(o.m_handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (m_handle) m_handle.destroy();
    }
    Handle release() { return std::exchange(m_handle, {}); }

  private:
    Handle m_handle;
};

enum class WaitKind { NextFrame, Seconds, EndOfFrame, Until };

/// What a suspended routine waits for; the scheduler fills in the handle.
struct WaitRequest {
    WaitKind kind;
    double seconds = 0;
    std::function<bool()> condition;
};

namespace detail {
void scheduleWait(co::coroutine_handle<> h, WaitRequest&& request);
}

struct WaitAwaiter {
    WaitRequest request;
    bool await_ready() const noexcept { return false; }
    void await_suspend(co::coroutine_handle<> h) { detail::scheduleWait(h, std::move(request)); }
    void await_resume() const noexcept {}
};

/// Resume in the next frame's routine phase.
inline WaitAwaiter nextFrame() {
    return {{WaitKind::NextFrame}};
}
/// Resume in the first frame whose game time has reached now + seconds.
inline WaitAwaiter waitSeconds(double seconds) {
    return {{WaitKind::Seconds, seconds}};
}
/// Resume at the end of the current frame, after it has been drawn.
inline WaitAwaiter endOfFrame() {
    return {{WaitKind::EndOfFrame}};
}
/// Resume in the first routine phase in which `condition` returns true.
inline WaitAwaiter waitUntil(std::function<bool()> condition) {
    return {{WaitKind::Until, 0, std::move(condition)}};
}

} // namespace tether
