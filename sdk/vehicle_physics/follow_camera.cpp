// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "sdk/vehicle_physics/follow_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"

namespace sdk {

namespace {

float follow(float rate, float dt) { return 1 - std::exp(-rate * dt); }

glm::vec3 flat(glm::vec3 v) {
    v.y = 0;
    const float n = glm::length(v);
    return n > 1e-4f ? v / n : glm::vec3(0);
}

}  // namespace

engine::Camera* FollowCamera::camera() const { return gameObject().getComponent<engine::Camera>(); }

void FollowCamera::onCloned(const engine::CloneMap& map) { target = map.map(target.get()); }

void FollowCamera::onEnable() { placed_ = false; }

glm::vec3 FollowCamera::chaseHeading() {
    // Behind the way the car points, ignoring its pitch and roll, so a tumbling jump does not spin
    // the camera; when it rolls backwards quickly the camera stays behind the nose all the same.
    glm::vec3 h = flat(target->transform().forward());
    if (h == glm::vec3(0)) h = heading_;
    return h;
}

void FollowCamera::snap() {
    if (!target) return;
    heading_ = chaseHeading();
    placed_ = false;
    lateUpdate();
}

void FollowCamera::lateUpdate() {
    if (!target || target->gameObject().isDestroying()) return;
    const float dt = engine::Time::deltaTime();
    engine::Transform& self = transform();
    const glm::vec3 car = target->transform().position();
    const glm::vec3 goalHeading = chaseHeading();

    if (!placed_) {
        heading_ = goalHeading;
    } else {
        const glm::vec3 blended = heading_ + (goalHeading - heading_) * follow(turnSpeed, dt);
        // A half turn in one go blends through zero: take the new heading then.
        heading_ = glm::length(blended) > 1e-3f ? glm::normalize(blended) : goalHeading;
    }
    glm::vec3 goal = car - heading_ * distance + glm::vec3(0, height, 0);
    // At speed the camera drops back a little, so the track ahead opens up.
    if (auto* body = target->gameObject().getComponent<engine::Rigidbody>())
        goal -= heading_ * std::min(glm::length(body->velocity()) * 0.04f, 2.5f);

    glm::vec3 p = placed_ ? self.position() : goal;
    if (placed_) {
        const float across = follow(followSpeed, dt);
        p.x += (goal.x - p.x) * across;
        p.z += (goal.z - p.z) * across;
        p.y += (goal.y - p.y) * follow(heightSpeed, dt);
        // Never sink under the car when it lands below the camera's lagging height.
        p.y = std::max(p.y, car.y + 0.5f);
    }
    self.setPosition(p);
    self.lookAt(car + glm::vec3(0, lookHeight, 0));
    placed_ = true;
}

void FlyByAnimator::onCloned(const engine::CloneMap& map) { target = map.map(target.get()); }

void FlyByAnimator::setInteger(std::string_view name, int value) {
    if (name != "take") return;
    take_ = value;
    time_ = 0;
}

int FlyByAnimator::getInteger(std::string_view name) const { return name == "take" ? take_ : 0; }

void FlyByAnimator::lateUpdate() {
    engine::Component* focus = target.get();
    if (!focus)
        if (auto* chase = gameObject().getComponent<FollowCamera>()) focus = chase->target.get();
    if (!focus || take_ < 1 || take_ > 3) return;
    time_ += engine::Time::deltaTime();
    const engine::Transform& car = focus->transform();
    const float t = std::min(time_ / 2.0f, 1.0f);  // each shot runs two seconds, then holds
    glm::vec3 local;
    switch (take_) {
        case 1: local = {-4 + 8 * t, 0.6f, 5.5f}; break;                    // low, across the nose
        case 2: {
            const float a = 1.2f + 2.2f * t;                                // round the side at mid height
            local = {6 * std::cos(a), 2.0f, 6 * std::sin(a)};
            break;
        }
        default: local = {0, 9 - 6 * t, -12 + 4 * t}; break;               // from high behind, dropping in
    }
    transform().setPosition(car.transformPoint(local));
    transform().lookAt(car.position() + glm::vec3(0, 0.7f, 0));
}

}  // namespace sdk
