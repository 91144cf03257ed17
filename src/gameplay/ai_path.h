// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// Authoring marker for a path through a level: its nodes are the children of the path's object,
// in order, starting at `firstNode`. Each level carries one along its racing line; the autopilot
// drives it.
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace skyway {

// One node of a path; `speed` (speed read-out units) is the pace to hold from this node to the
// next, 0 when the turns alone decide.
class AIPathNode : public engine::Cloneable<AIPathNode> {
public:
    float speed = 0;
    const char* typeName() const override { return "AIPathNode"; }
};

class AIPath : public engine::Cloneable<AIPath> {
public:
    engine::Ref<engine::GameObject> firstNode;
    glm::vec4 pathColor{1, 0.5f, 0, 1};  // drawn in this colour by the level tools

    // `firstNode` and the nodes after it, in order.
    std::vector<engine::GameObject*> nodes() const;

    void onCloned(const engine::CloneMap& map) override;
    const char* typeName() const override { return "AIPath"; }
};

}  // namespace skyway
