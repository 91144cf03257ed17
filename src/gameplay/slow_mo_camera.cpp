// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/gameplay/slow_mo_camera.h"

#include "engine/engine.h"
#include "src/gameplay/game_manager.h"

namespace skyway {

// Turns the camera's offset from the target a little each frame, after picking the vehicle on
// enabling if no target was set; without a target the camera stays put.
void SlowMoCamera::onEnable() {
    if (!target && GameManager::instance) target = GameManager::instance->bikeObj;
}

void SlowMoCamera::update() {
    if (!target) return;
    auto& t = transform();
    const glm::vec3 centre = target->transform().position();
    const glm::quat turn = glm::angleAxis(glm::radians(speed * engine::Time::deltaTime()), glm::vec3(0, 1, 0));
    // The turn alone keeps distance and height: at 40 degrees per second, a 0.02 s frame swings
    // the offset by 0.8 degrees.
    t.setPosition(centre + turn * (t.position() - centre));
    t.lookAt(centre);
}

}  // namespace skyway
