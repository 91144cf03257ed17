// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/gameplay/ai_path.h"

#include "engine/scene/game_object.h"

namespace skyway {

// Lists a path as its first node and the siblings after it; no first node gives an empty list, and
// one without a parent stands alone.
std::vector<engine::GameObject*> AIPath::nodes() const {
    std::vector<engine::GameObject*> out;
    engine::GameObject* first = firstNode.get();
    if (!first) return out;
    engine::Transform* parent = first->transform().parent();
    if (!parent) return {first};
    bool started = false;
    for (engine::Transform* child : parent->children()) {
        // Stays true once set: children A, B, C starting at B give B, C.
        started = started || &child->gameObject() == first;
        if (started) out.push_back(&child->gameObject());
    }
    return out;
}

void AIPath::onCloned(const engine::CloneMap& map) {
    if (firstNode) firstNode = map(firstNode.get());
}

}  // namespace skyway
