// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "engine/physics/collider2d.h"

#include "engine/engine.h"

namespace engine {

// Picks flat boxes by taking a world point into each box's own space, which undoes the object's
// rotation and scale, then comparing it with half the size around the offset; edges count as
// inside.
bool BoxCollider2D::overlapPoint(const glm::vec2& worldPoint) const {
    const glm::vec3 local = transform().inverseTransformPoint(glm::vec3(worldPoint, transform().position().z));
    const glm::vec2 p = glm::vec2(local) - offset;
    return std::abs(p.x) <= size.x * 0.5f && std::abs(p.y) <= size.y * 0.5f;
}

BoxCollider2D* Physics2D::overlapPoint(const glm::vec2& worldPoint, int layerMask) {
    for (BoxCollider2D* c : Engine::current().world().findAllOfType<BoxCollider2D>()) {
        // Layer 3 passes when bit 3 (value 8) of the mask is set.
        if (!c->enabled() || !((1 << c->gameObject().layer) & layerMask)) continue;
        if (c->overlapPoint(worldPoint)) return c;
    }
    return nullptr;
}

}  // namespace engine
