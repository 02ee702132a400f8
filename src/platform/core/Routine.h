#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace eng {

// Frame-stepped routines written as C++20 coroutines:
//
//   eng::Routine Blink(SpriteRenderer* s) {
//       for (int i = 0; i < 3; ++i) {
//           s->SetEnabled(!s->enabled());
//           co_await eng::WaitSeconds(0.2f);
//       }
//   }
//   StartRoutine(Blink(sprite));
//
// A routine is owned by a component and stops when the component's object is deactivated or
// destroyed. One routine may wait for another with `co_await OtherRoutine()`.

enum class WaitKind : uint8_t {
    None,        // run on (used right after start and after a nested routine ends)
    NextFrame,   // resume in the routines phase of the next frame
    Seconds,     // scaled seconds
    RealSeconds, // unscaled seconds
    Until,       // until a condition holds (checked each frame)
    EndOfFrame,  // after this frame has been drawn
    FixedStep,   // after the next physics step
};

struct WaitState {
    WaitKind kind = WaitKind::None;
    // Seconds / RealSeconds still to wait. Counted down by each frame's delta rather than
    // compared with the clock: the clock is a float that loses precision as it grows, so a wait
    // of a whole number of frames would end a frame early or late depending on how long the game
    // has run.
    float remaining = 0.0f;
    std::function<bool()> condition; // for Until
    int64_t frame = 0;               // frame in which the wait began (Seconds: last frame counted)
};

class Routine {
public:
    struct promise_type {
        WaitState wait;
        std::coroutine_handle<promise_type> child;  // nested routine being awaited
        std::coroutine_handle<promise_type> parent; // routine awaiting this one
        std::exception_ptr error;

        Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_Handle(h) {}
    Routine(Routine&& o) noexcept : m_Handle(std::exchange(o.m_Handle, {})) {}
    Routine& operator=(Routine&& o) noexcept
    {
        if (this != &o) {
            Destroy();
            m_Handle = std::exchange(o.m_Handle, {});
        }
        return *this;
    }
    ~Routine() { Destroy(); }

    // Awaiting a routine runs it to completion before the awaiting one continues.
    bool await_ready() const noexcept { return !m_Handle || m_Handle.done(); }
    void await_suspend(Handle awaiting) noexcept
    {
        awaiting.promise().child = m_Handle;
        awaiting.promise().wait = {};
        m_Handle.promise().parent = awaiting;
    }
    void await_resume() noexcept {}

    Handle Release() { return std::exchange(m_Handle, {}); }
    bool Valid() const { return bool(m_Handle); }

private:
    void Destroy()
    {
        if (m_Handle) m_Handle.destroy();
        m_Handle = {};
    }
    Handle m_Handle;
};

namespace detail {
int64_t FrameNow();

struct WaitAwaiter {
    WaitState state;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept
    {
        state.frame = FrameNow();
        h.promise().wait = std::move(state);
    }
    void await_resume() noexcept {}
};
} // namespace detail

// Resume in the next frame.
inline detail::WaitAwaiter WaitNextFrame() { return {{WaitKind::NextFrame, 0.0f, {}, 0}}; }
// Resume after `seconds` of scaled game time (never while the time scale is 0).
inline detail::WaitAwaiter WaitSeconds(float seconds)
{
    return {{WaitKind::Seconds, seconds, {}, 0}};
}
// Resume after `seconds` of real time.
inline detail::WaitAwaiter WaitRealSeconds(float seconds)
{
    return {{WaitKind::RealSeconds, seconds, {}, 0}};
}
// Resume once `condition` returns true (checked every frame, starting the next frame).
inline detail::WaitAwaiter WaitUntil(std::function<bool()> condition)
{
    return {{WaitKind::Until, 0.0f, std::move(condition), 0}};
}
// Resume while `condition` holds no more.
inline detail::WaitAwaiter WaitWhile(std::function<bool()> condition)
{
    return {{WaitKind::Until, 0.0f, [c = std::move(condition)] { return !c(); }, 0}};
}
// Resume after this frame has been drawn (pixel read-back sees the finished frame).
inline detail::WaitAwaiter WaitEndOfFrame() { return {{WaitKind::EndOfFrame, 0.0f, {}, 0}}; }
// Resume after the next physics step.
inline detail::WaitAwaiter WaitFixedStep() { return {{WaitKind::FixedStep, 0.0f, {}, 0}}; }

// Identifies a started routine, to stop it. A default handle refers to nothing.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

} // namespace eng
