// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/gameplay/cam_rotate.h"

#include <algorithm>

#include "engine/engine.h"

namespace skyway {

void CamRotate::update() {
    const engine::Input& input = engine::Engine::current().input();
    const float dt = engine::Time::deltaTime();
    if (camObj && target) {
        engine::Transform& cam = camObj->transform();
        // The blend factor is clamped to 1: a 0.02 s frame closes 0.2 of the remaining angle, and
        // a frame of 0.1 s or longer lands on the target instead of overshooting it.
        cam.setRotation(glm::slerp(cam.rotation(), target->transform().rotation(), std::clamp(10 * dt, 0.0f, 1.0f)));
    }
    const glm::vec2 pointer = input.mousePosition();
    // The press frame only records the pointer, so the next frame's drag is measured from here and
    // not from the end of an earlier drag.
    if (input.getMouseButtonDown(0)) {
        prevPos = {pointer, 0};
        return;
    }
    if (!target) return;
    // About the target's own vertical axis.
    const float degrees = input.getMouseButton(0) ? (pointer.x - prevPos.x) / 5 : speed * dt;
    engine::Transform& spun = target->transform();
    spun.setLocalRotation(spun.localRotation() * glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)));
    if (input.getMouseButton(0)) prevPos = {pointer, 0};
}

}  // namespace skyway
