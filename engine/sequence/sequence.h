// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// Timed sequences written as C++20 coroutines:
//
//   Sequence Countdown() {
//       for (int i = 3; i > 0; --i) { show(i); co_await WaitSeconds{1}; }
//       co_await NextFrame{};
//   }
//   handle = startSequence(Countdown());
//
// A sequence runs at once up to its first wait, then the frame loop resumes it when the wait is
// over. Waits in seconds use game time (scaled: they stretch in slow motion and stand still while
// paused) unless they say otherwise. A sequence may co_await another sequence, which runs as its
// child. Stopping a sequence (or destroying or switching off its owner) ends it at its current wait.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class Component;
class SequenceScheduler;
struct SequenceRoot;

class Sequence {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        SequenceRoot* root = nullptr;
        std::coroutine_handle<> continuation;
        std::exception_ptr error;

        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { reset(); }

    Handle release() { return std::exchange(handle_, {}); }
    bool valid() const { return static_cast<bool>(handle_); }

    // co_await a child sequence: it runs inside the parent and the parent continues when it ends.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept {
            child.promise().root = parent.promise().root;
            child.promise().continuation = parent;
            return child;
        }
        void await_resume() const {
            if (child && child.promise().error) std::rethrow_exception(child.promise().error);
        }
    };
    ChildAwaiter operator co_await() & { return {handle_}; }
    ChildAwaiter operator co_await() && { return {handle_}; }

private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// What a suspended sequence waits for.
enum class WaitKind { None, GameSeconds, RealSeconds, NextFrame, EndOfFrame, Condition, FixedStep, FixedSteps };

struct SequenceRoot {
    Sequence::Handle top;
    std::coroutine_handle<> resumePoint;  // the innermost suspended coroutine
    Component* owner = nullptr;
    SequenceScheduler* scheduler = nullptr;
    WaitKind wait = WaitKind::None;
    double wakeTime = 0;
    long long wakeStep = 0;  // FixedSteps: the fixed step after which it resumes
    std::function<bool()> condition;
    bool conditionUntil = true;  // resume when condition() == conditionUntil
    unsigned long stamp = 0;     // scheduler pass in which the wait began
    bool running = false;
    bool stopped = false;
    bool finished = false;
};

// A handle to a running sequence; empty or finished handles are harmless to stop.
class SequenceHandle {
public:
    SequenceHandle() = default;
    explicit SequenceHandle(std::weak_ptr<SequenceRoot> root) : root_(std::move(root)) {}
    void stop();
    bool running() const;  // started and neither finished nor stopped
    explicit operator bool() const { return running(); }

private:
    std::weak_ptr<SequenceRoot> root_;
};

// Awaitables. Each is a plain value: one wait object may be shared by any number of sequences.
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitRealSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};
struct NextFixedStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};
// Game seconds counted in whole physics steps (at least one) from the step now running or last run:
// it resumes right after the step that completes them, before the next one, so what follows happens
// at the same point of the simulation however the frames fall (a replay re-simulates it exactly).
struct WaitFixedSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};
// Resumes in the first frame (after updates) in which the condition holds; checked from the next
// frame on.
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitWhile {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

// Owns every running sequence and resumes them at their points of the frame.
class SequenceScheduler {
public:
    SequenceScheduler() = default;
    SequenceScheduler(const SequenceScheduler&) = delete;
    SequenceScheduler& operator=(const SequenceScheduler&) = delete;
    ~SequenceScheduler();

    // Runs `sequence` up to its first wait. `owner` may be null (engine-owned sequences).
    std::shared_ptr<SequenceRoot> start(Sequence sequence, Component* owner);
    void stop(SequenceRoot& root);
    void stopAll();

    // Frame phases.
    void resumeAfterUpdate(double gameTime, double realTime);
    void resumeAtEndOfFrame();
    void resumeAfterFixedStep();

    size_t runningCount() const;

    // Clock for the awaitables of the current engine.
    double gameTime = 0;
    double realTime = 0;
    long long fixedSteps = 0;     // fixed steps begun so far (the engine clock's count)
    double fixedDeltaTime = 0.02;  // game seconds per fixed step
    unsigned long pass = 1;

private:
    void resume(SequenceRoot& root);
    void finish(SequenceRoot& root);
    template <class Ready>
    void runPass(Ready ready);

    std::vector<std::shared_ptr<SequenceRoot>> roots_;
};

}  // namespace engine
