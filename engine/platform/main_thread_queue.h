// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// Actions queued from any thread, run on the main thread once per frame, in the order queued.
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
public:
    void enqueue(std::function<void()> action);
    // Runs what was queued before this call; actions queued while running wait for the next frame.
    void runPending();
    size_t pendingCount() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
};

}  // namespace engine
