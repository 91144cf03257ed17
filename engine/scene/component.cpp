// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "engine/scene/component.h"

#include <map>
#include <mutex>
#include <string>
#include <typeindex>

#include "engine/platform/console.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace engine {

// Keeps one shared entry per component class for cached type answers, and handles a component's
// enabled flag and its timed sequences. A change of the flag is recorded first and then handed to
// the world through the game object. Sequences run in the world's scheduler; the component keeps
// only weak references to them, enough to stop those still alive. Entries are not erased, so the
// pointer a component caches stays good.
const ComponentClass& ComponentClass::of(const std::type_info& type) {
    // Engines may run on several threads (tests do), so the table is shared and guarded; each
    // component remembers its entry, so this runs once per component.
    static std::mutex guard;
    static std::map<std::type_index, std::unique_ptr<ComponentClass>> classes;
    std::lock_guard lock(guard);
    auto& entry = classes[std::type_index(type)];
    if (!entry) entry = std::make_unique<ComponentClass>();
    return *entry;
}

// Gives out 0, 1, 2 and so on, without repeats across threads. From 256 on, `is` has no slot for
// the number and falls back to dynamic_cast.
int nextAskedTypeNumber() {
    static std::atomic<int> next{0};
    return next.fetch_add(1);
}

Component::~Component() { stopAllSequences(); }

Transform& Component::transform() const { return gameObject_->transform(); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before attachment there is no world to tell; `attach` refreshes the component later, with
    // the flag as it then stands.
    if (gameObject_) gameObject_->world().refreshComponent(*this);
}

SequenceHandle Component::startSequence(Sequence sequence) {
    if (!gameObject_ || !gameObject_->activeInHierarchy() || destroyed_) {
        Console::error("Sequence couldn't be started because the game object '" +
                       (gameObject_ ? gameObject_->name : std::string("?")) + "' is inactive");
        return {};
    }
    std::erase_if(sequences_, [](const std::weak_ptr<SequenceRoot>& s) { return s.expired(); });
    auto root = gameObject_->world().scheduler().start(std::move(sequence), this);
    // A sequence can already be over when `start` returns, which leaves nothing to stop later.
    if (!root || root->finished) return {};
    sequences_.push_back(root);
    return SequenceHandle(root);
}

void Component::stopAllSequences() {
    // The list is emptied before any stop runs, so code that starts or stops sequences meanwhile
    // cannot disturb this loop.
    auto owned = std::move(sequences_);
    sequences_.clear();
    for (auto& weak : owned)
        if (auto root = weak.lock()) root->scheduler->stop(*root);
}

}  // namespace engine
