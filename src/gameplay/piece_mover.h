// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// A moving level piece (under the level's "NonStatic" group): slides to an offset and back, and/or
// spins about its own axes. It moves in the physics steps so what it pushes feels it.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/component.h"

namespace skyway {

class PieceMover : public engine::Cloneable<PieceMover> {
public:
    glm::vec3 offset{0};  // local-space distance of the far end of the slide
    float period = 0;     // seconds for one way there and back; 0 = no slide
    glm::vec3 spin{0};    // degrees per second about its own axes

    const char* typeName() const override { return "PieceMover"; }

protected:
    void start() override;
    void fixedUpdate() override;

private:
    glm::vec3 home_{0};
    glm::quat homeRotation_{1, 0, 0, 0};
    double time_ = 0;
};

}  // namespace skyway
