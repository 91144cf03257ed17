// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "engine/platform/main_thread_queue.h"

namespace engine {

// Callers append under the mutex; the runner swaps the whole list out under it, then calls the
// actions.
void MainThreadQueue::enqueue(std::function<void()> action) {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(action));
}

void MainThreadQueue::runPending() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(pending_);
    }
    // The mutex is free again here, so an action can call enqueue without deadlock.
    for (auto& action : batch) action();
}

size_t MainThreadQueue::pendingCount() const {
    std::lock_guard lock(mutex_);
    return pending_.size();
}

}  // namespace engine
