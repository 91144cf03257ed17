// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// A turntable: a drag spins `target` about its own vertical axis, and without one it spins by
// itself at `speed`; `camObj` eases towards the target's orientation, so that a camera rig on it
// swings round after the turntable.
#include <glm/glm.hpp>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace skyway {

class CamRotate : public engine::Cloneable<CamRotate> {
public:
    engine::Ref<engine::GameObject> camObj;  // eased to the target's orientation
    engine::Ref<engine::GameObject> target;  // spun
    float speed = 10;                        // idle spin, degrees per second
    glm::vec3 prevPos{0};                    // pointer position of the previous frame of a drag

    const char* typeName() const override { return "CamRotate"; }

protected:
    void update() override;
};

}  // namespace skyway
