// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/gameplay/boost_pad.h"

#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"

namespace skyway {

namespace {
constexpr double kRevisit = 1.0;  // seconds before the same vehicle is pushed again
}

void BoostPad::onTriggerEnter(engine::Collider& other) {
    engine::Rigidbody* body = other.attachedRigidbody();
    if (!body || body->isKinematic() || push <= 0) return;
    const double now = engine::Time::time();
    if (body == lastBody_ && now - lastTime_ < kRevisit) return;
    lastBody_ = body;
    lastTime_ = now;
    const glm::vec3 along = transform().rotation() * glm::vec3(0, 0, 1);
    body->setVelocity(body->velocity() + along * push);
}

}  // namespace skyway
