// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// Flat colliders for screen-space picking: a box in the object's XY plane.
#include <glm/glm.hpp>

#include "engine/scene/component.h"

namespace engine {

class BoxCollider2D : public Cloneable<BoxCollider2D> {
public:
    glm::vec2 size{1, 1};
    glm::vec2 offset{0, 0};
    bool overlapPoint(const glm::vec2& worldPoint) const;
    const char* typeName() const override { return "BoxCollider2D"; }
};

struct Physics2D {
    // The first enabled collider on an active object of the layers in `layerMask` containing the point.
    static BoxCollider2D* overlapPoint(const glm::vec2& worldPoint, int layerMask = ~0);
};

}  // namespace engine
