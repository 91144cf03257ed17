// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// A list of listeners raised together (a C#-style event).
#include <functional>
#include <utility>
#include <vector>

namespace skyway {

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;
    int subscribe(Listener listener) {
        listeners_.emplace_back(nextId_, std::move(listener));
        return nextId_++;
    }
    void unsubscribe(int id) {
        std::erase_if(listeners_, [id](auto& l) { return l.first == id; });
    }
    void raise(Args... args) const {
        // A copy, so listeners may unsubscribe while being called.
        auto current = listeners_;
        for (auto& [id, listener] : current) listener(args...);
    }
    size_t listenerCount() const { return listeners_.size(); }

private:
    std::vector<std::pair<int, Listener>> listeners_;
    int nextId_ = 1;
};

}  // namespace skyway
