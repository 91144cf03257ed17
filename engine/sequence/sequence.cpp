// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "engine/sequence/sequence.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/platform/console.h"
#include "engine/scene/component.h"

namespace engine {

// Runs coroutines that pause for game time, real time, frames, fixed steps or a condition. A wait
// stores in the shared SequenceRoot which coroutine paused and what it waits for; the scheduler's
// resume passes test each root and continue those that are ready. A nested sequence that ends
// hands control straight to its continuation, while one without a continuation returns to the
// scheduler. Pass numbers keep a sequence from being resumed twice in one pass.
std::coroutine_handle<> Sequence::FinalAwaiter::await_suspend(Handle h) noexcept {
    if (auto next = h.promise().continuation) return next;
    return std::noop_coroutine();
}

namespace {
SequenceRoot& rootOf(Sequence::Handle h) { return *h.promise().root; }

// Stores the coroutine that paused, which may be nested, so resume() continues there and not at
// the top. The stamp holds it back during the current pass: paused in pass 7, it can go on in pass
// 8 at the earliest.
void suspendOn(Sequence::Handle h, WaitKind kind) {
    SequenceRoot& root = rootOf(h);
    root.resumePoint = h;
    root.wait = kind;
    root.stamp = root.scheduler->pass;
}
}  // namespace

// With gameTime at 10 and a wait of 0.5, the sequence goes on in the first resumeAfterUpdate()
// whose game time is at least 10.5.
void WaitSeconds::await_suspend(Sequence::Handle h) const {
    suspendOn(h, WaitKind::GameSeconds);
    rootOf(h).wakeTime = rootOf(h).scheduler->gameTime + seconds;
}
void WaitRealSeconds::await_suspend(Sequence::Handle h) const {
    suspendOn(h, WaitKind::RealSeconds);
    rootOf(h).wakeTime = rootOf(h).scheduler->realTime + seconds;
}
void WaitFixedSeconds::await_suspend(Sequence::Handle h) const {
    suspendOn(h, WaitKind::FixedSteps);
    SequenceScheduler& s = *rootOf(h).scheduler;
    // The wait is turned into whole steps, at least one: 0.1 s at 0.02 s per step gives 5, while
    // 0.005 s rounds to 0 and is raised to 1. A step length of zero also gives 1.
    const double steps = s.fixedDeltaTime > 0 ? seconds / s.fixedDeltaTime : 1;
    rootOf(h).wakeStep = s.fixedSteps + std::max(1LL, std::llround(steps));
}
void NextFrame::await_suspend(Sequence::Handle h) const { suspendOn(h, WaitKind::NextFrame); }
void EndOfFrame::await_suspend(Sequence::Handle h) const { suspendOn(h, WaitKind::EndOfFrame); }
void NextFixedStep::await_suspend(Sequence::Handle h) const { suspendOn(h, WaitKind::FixedStep); }
void WaitUntil::await_suspend(Sequence::Handle h) const {
    suspendOn(h, WaitKind::Condition);
    rootOf(h).condition = condition;
    // WaitUntil and WaitWhile share one wait kind; conditionUntil is the result the condition must
    // return for the sequence to go on.
    rootOf(h).conditionUntil = true;
}
void WaitWhile::await_suspend(Sequence::Handle h) const {
    suspendOn(h, WaitKind::Condition);
    rootOf(h).condition = condition;
    rootOf(h).conditionUntil = false;
}

void SequenceHandle::stop() {
    // Once the root is gone lock() gives null, so a late or repeated stop() does nothing.
    if (auto root = root_.lock()) root->scheduler->stop(*root);
    root_.reset();
}

bool SequenceHandle::running() const {
    auto root = root_.lock();
    return root && !root->stopped && !root->finished;
}

SequenceScheduler::~SequenceScheduler() { stopAll(); }

std::shared_ptr<SequenceRoot> SequenceScheduler::start(Sequence sequence, Component* owner) {
    auto root = std::make_shared<SequenceRoot>();
    root->top = sequence.release();
    if (!root->top) return nullptr;
    root->top.promise().root = root.get();
    root->resumePoint = root->top;
    root->owner = owner;
    root->scheduler = this;
    root->stamp = pass;
    roots_.push_back(root);
    // Runs the sequence up to its first wait before start() returns, so the root handed back may
    // already be finished.
    resume(*root);
    return root;
}

void SequenceScheduler::resume(SequenceRoot& root) {
    // The old wait is cleared beforehand, because the coroutine records its next one while it
    // runs.
    root.wait = WaitKind::None;
    root.condition = nullptr;
    root.running = true;
    root.resumePoint.resume();
    root.running = false;
    if (root.top.done() || root.stopped) finish(root);
}

void SequenceScheduler::finish(SequenceRoot& root) {
    if (root.finished) return;
    // The error lives in the coroutine's frame, so it has to be reported before the frame is
    // destroyed below.
    if (root.top.done() && root.top.promise().error) {
        try {
            std::rethrow_exception(root.top.promise().error);
        } catch (const std::exception& e) {
            Console::error(std::string("Sequence stopped by an error: ") + e.what());
        } catch (...) {
            Console::error("Sequence stopped by an unknown error");
        }
    }
    // Set before the frame is destroyed, so that a stop() made by a destructor in it returns at
    // once.
    root.finished = true;
    root.wait = WaitKind::None;
    root.condition = nullptr;
    if (root.top) root.top.destroy();  // destroys child sequences held in its frame too
    root.top = {};
}

void SequenceScheduler::stop(SequenceRoot& root) {
    if (root.finished) return;
    root.stopped = true;
    // A sequence that stops itself ends at its next wait, when it is no longer running.
    if (!root.running) finish(root);
}

void SequenceScheduler::stopAll() {
    for (auto& root : roots_) stop(*root);
    roots_.clear();
}

template <class Ready>
void SequenceScheduler::runPass(Ready ready) {
    const unsigned long thisPass = ++pass;
    // Sequences started or re-suspended during this pass carry its stamp and wait for the next one.
    for (size_t i = 0; i < roots_.size(); ++i) {
        // A resumed sequence may start others and so grow roots_; the loop goes by index, and the
        // root itself stays put when the vector reallocates.
        SequenceRoot* root = roots_[i].get();
        if (root->finished || root->stamp >= thisPass || !ready(*root)) continue;
        resume(*root);
    }
    std::erase_if(roots_, [](const std::shared_ptr<SequenceRoot>& r) { return r->finished; });
}

void SequenceScheduler::resumeAfterUpdate(double game, double real) {
    // Stored before the pass, so that waits begun during it count from the new times.
    gameTime = game;
    realTime = real;
    runPass([&](SequenceRoot& r) {
        switch (r.wait) {
            case WaitKind::NextFrame: return true;
            case WaitKind::GameSeconds: return gameTime >= r.wakeTime;
            case WaitKind::RealSeconds: return realTime >= r.wakeTime;
            case WaitKind::Condition: return r.condition() == r.conditionUntil;
            default: return false;
        }
    });
}

void SequenceScheduler::resumeAtEndOfFrame() {
    runPass([](SequenceRoot& r) { return r.wait == WaitKind::EndOfFrame; });
}

void SequenceScheduler::resumeAfterFixedStep() {
    runPass([this](SequenceRoot& r) {
        // Only reads fixedSteps, so the counter must have been advanced before this call for step
        // waits to end.
        return r.wait == WaitKind::FixedStep || (r.wait == WaitKind::FixedSteps && fixedSteps >= r.wakeStep);
    });
}

size_t SequenceScheduler::runningCount() const {
    // Finished roots stay in the list until a pass clears them out, so they are left out of the
    // count.
    return std::count_if(roots_.begin(), roots_.end(), [](auto& r) { return !r->finished; });
}

}  // namespace engine
