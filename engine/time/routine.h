#pragma once
// Stepwise routines as C++20 coroutines. A started routine runs at once up to its first wait:
//
//     Routine dealCards() {
//         for (...) { move(card); co_await nextFrame(); }
//         co_await seconds(1.0f);
//         openBidding();
//     }
//     startRoutine(dealCards());   // from a Component: owned by it, stopped with it
//
// A routine may await another routine; the outer one goes on when the inner one finishes.

#include <coroutine>
#include <exception>
#include <memory>
#include <utility>

namespace engine {

class Component;

class Routine {
public:
    struct promise_type {
        std::coroutine_handle<> continuation;
        bool done = false;
        // Shared by a routine and the routines it awaits; cleared when the routine is stopped, so a
        // pending wake-up never resumes a destroyed frame. Held, not watched: the flag's memory stays
        // while a frame refers to it, and a wait hands it to the scheduler without locking a copy.
        std::shared_ptr<bool> alive;
        // The component whose routine this is (shared with the routines it awaits): a hold on its
        // object stops the routine's waits.
        const Component* holder = nullptr;

        Routine get_return_object() {
            return Routine{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        // Created suspended; startRoutine (or an awaiting routine) hands it its token and starts it.
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                h.promise().done = true;
                if (h.promise().continuation) return h.promise().continuation;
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
    explicit Routine(Handle h) : mHandle(h) {}
    Routine(Routine&& o) noexcept : mHandle(std::exchange(o.mHandle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            mHandle = std::exchange(o.mHandle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    bool done() const { return !mHandle || mHandle.promise().done; }
    bool valid() const { return static_cast<bool>(mHandle); }
    // Destroys the coroutine frame, ending the routine where it waits.
    void reset() {
        if (mHandle) mHandle.destroy();
        mHandle = {};
    }
    Handle handle() const { return mHandle; }

    // Starts the routine under the given token; it runs until its first wait or its end.
    void start(std::weak_ptr<bool> alive) {
        if (!mHandle || mHandle.done()) return;
        mHandle.promise().alive = alive.lock();
        mHandle.resume();
    }

    // Awaiting a routine from another routine: it starts under the awaiting routine's token, and the
    // awaiting one resumes when it finishes.
    bool await_ready() const noexcept { return !mHandle || mHandle.done(); }
    std::coroutine_handle<> await_suspend(Handle awaiting) noexcept {
        mHandle.promise().alive = awaiting.promise().alive;
        mHandle.promise().holder = awaiting.promise().holder;
        mHandle.promise().continuation = awaiting;
        return mHandle;
    }
    void await_resume() const noexcept {}

private:
    Handle mHandle;
};

// Wait for a number of seconds of engine time: resumes on the first frame at or after the due time.
struct SecondsAwaiter {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Wait for exactly one frame.
struct NextFrameAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

inline SecondsAwaiter seconds(double s) {
    return SecondsAwaiter{s};
}
inline NextFrameAwaiter nextFrame() {
    return NextFrameAwaiter{};
}

}  // namespace engine
