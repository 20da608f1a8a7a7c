#pragma once
// Timed routines on C++20 coroutines.
//
//   Routine Ball::Glide() {
//       co_await WaitForSeconds(0.3f);   // game seconds
//       co_await NextFrame();            // one frame
//       co_await WaitForFixedUpdate();   // one physics step
//       co_await WaitUntil([this] { return done; });
//       co_await OtherRoutine();         // runs a nested routine to its end
//   }
//
// A routine takes its arguments by value (references dangle after the first wait) and is
// never a capturing lambda. It is started with Component::StartCoroutine and belongs to
// that component: stopping, deactivation and destruction end it.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

class Component;

namespace detail {
enum class WaitKind : uint8_t { None, Seconds, RealSeconds, Frame, FixedStep, Until, While };

// Book-keeping of one started routine (top level plus nested chain).
struct RoutineRecord {
    uint64_t id = 0;
    Component* owner = nullptr;
    std::coroutine_handle<> top;   // outermost frame, owned
    std::coroutine_handle<> leaf;  // innermost frame to resume
    WaitKind wait = WaitKind::None;
    double until = 0;   // time to resume at (Seconds / RealSeconds)
    uint64_t mark = 0;  // frame or physics step at which the wait began
    std::function<bool()> condition;
    bool running = false;
    bool stopped = false;
    bool done = false;
};
void SetWaitSeconds(RoutineRecord* r, float s, bool realtime);
// Routine frames come from size-class free lists: starting a routine in play allocates nothing.
void* FrameAlloc(std::size_t n);
void FrameFree(void* p, std::size_t n) noexcept;
void SetWaitFrame(RoutineRecord* r);
void SetWaitFixed(RoutineRecord* r);
void SetWaitCondition(RoutineRecord* r, std::function<bool()> c, bool until);
}  // namespace detail

class [[nodiscard]] Routine {
public:
    struct promise_type {
        detail::RoutineRecord* record = nullptr;
        std::coroutine_handle<> parent;  // set when awaited by another routine

        static void* operator new(std::size_t n) { return detail::FrameAlloc(n); }
        static void operator delete(void* p, std::size_t n) noexcept { detail::FrameFree(p, n); }

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto& p = h.promise();
                if (p.parent) {
                    if (p.record) p.record->leaf = p.parent;
                    return p.parent;
                }
                if (p.record) p.record->done = true;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Routine() {
        if (h_) h_.destroy();
    }
    Handle Release() { return std::exchange(h_, {}); }
    explicit operator bool() const { return bool(h_); }

    // co_await on a routine runs it inside the caller's routine until it ends.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept {
            auto& cp = child.promise();
            cp.parent = parent;
            cp.record = parent.promise().record;
            if (cp.record) {
                cp.record->leaf = child;
                cp.record->wait = detail::WaitKind::None;
            }
            return child;
        }
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() & noexcept { return Awaiter{h_}; }
    Awaiter operator co_await() && noexcept { return Awaiter{h_}; }

private:
    Handle h_;
};

// Awaitables. They work only inside a Routine.
struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::SetWaitSeconds(h.promise().record, seconds, false); }
    void await_resume() const noexcept {}
};
// Unscaled (real) seconds: runs while the game is paused.
struct WaitForSecondsRealtime {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::SetWaitSeconds(h.promise().record, seconds, true); }
    void await_resume() const noexcept {}
};
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::SetWaitFrame(h.promise().record); }
    void await_resume() const noexcept {}
};
struct WaitForFixedUpdate {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::SetWaitFixed(h.promise().record); }
    void await_resume() const noexcept {}
};
struct WaitUntil {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) { detail::SetWaitCondition(h.promise().record, std::move(condition), true); }
    void await_resume() const noexcept {}
};
struct WaitWhile {
    std::function<bool()> condition;
    explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) { detail::SetWaitCondition(h.promise().record, std::move(condition), false); }
    void await_resume() const noexcept {}
};
