// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/gameplay/airplane_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/scene/game_object.h"

namespace skyway {

namespace {

// Moves an object round a ring of waypoints, the children of one list object. `start` aims at the
// first child; each `update` then moves straight at the current waypoint, turns towards the stored
// rotation, eases the pace and checks for arrival. Movement does not depend on where the nose
// points. `orgSpeed` is the pace in use and `speed` the one it settles to.
constexpr float kTurnDegreesPerSecond = 50;
constexpr float kLeaveSpeed = 30;
// Applied per update, whatever the frame time: easing from 30 to 10 takes 58 updates.
constexpr float kSpeedSettlePerFrame = 0.35f;
constexpr float kArrivalDistance = 1;

glm::quat lookingAlong(glm::vec3 direction) {
    // Too short to normalize, so no rotation is given.
    if (glm::length(direction) < 1e-5f) return glm::quat(1, 0, 0, 0);
    direction = glm::normalize(direction);
    // +Z forward, +Y up: heading about y, then pitch about x (positive pitches the nose down).
    const float yaw = std::atan2(direction.x, direction.z);
    // A climb with y = 0.5 gives -30°, nose up.
    const float pitch = -std::asin(std::clamp(direction.y, -1.0f, 1.0f));
    return glm::angleAxis(yaw, glm::vec3(0, 1, 0)) * glm::angleAxis(pitch, glm::vec3(1, 0, 0));
}

}  // namespace

void AirplaneController::aimAt(engine::GameObject* waypoint) {
    currentWaypoint = waypoint;
    // Computed once per waypoint, from where the plane is at that moment.
    if (waypoint) lookRotation = lookingAlong(waypoint->transform().position() - transform().position());
}

void AirplaneController::start() {
    counter = 0;
    orgSpeed = speed;
    engine::GameObject* list = waypoints.get();
    aimAt(list && list->transform().childCount() > 0 ? &list->transform().child(0)->gameObject() : nullptr);
}

void AirplaneController::update() {
    engine::GameObject* target = currentWaypoint.get();
    engine::GameObject* list = waypoints.get();
    if (!target || !list || list->transform().childCount() == 0) return;
    const float dt = engine::Time::deltaTime();
    engine::Transform& t = transform();
    const glm::vec3 toTarget = target->transform().position() - t.position();
    const float distance = glm::length(toTarget);
    const float step = orgSpeed * dt;
    // Landing exactly on the target prevents overshoot and avoids dividing by a zero distance.
    t.setPosition(distance <= step ? target->transform().position() : t.position() + toTarget / distance * step);

    const glm::quat now = t.rotation();
    const float angle = glm::degrees(glm::angle(glm::normalize(glm::inverse(now) * lookRotation)));
    const float maxTurn = kTurnDegreesPerSecond * dt;
    // The slerp fraction keeps the rate constant: 1° allowed out of 90° left is 1/90 of the way.
    t.setRotation(angle <= maxTurn || angle < 1e-4f ? lookRotation : glm::slerp(now, lookRotation, maxTurn / angle));

    orgSpeed = orgSpeed > speed ? std::max(speed, orgSpeed - kSpeedSettlePerFrame)
                                : std::min(speed, orgSpeed + kSpeedSettlePerFrame);

    if (glm::length(target->transform().position() - t.position()) < kArrivalDistance) {
        // Wraps to the first child: with four waypoints, 3 is followed by 0.
        counter = (counter + 1) % list->transform().childCount();
        orgSpeed = kLeaveSpeed;
        aimAt(&list->transform().child(counter)->gameObject());
    }
}

void AirplaneController::onCloned(const engine::CloneMap& map) {
    if (waypoints) waypoints = map(waypoints.get());
    if (currentWaypoint) currentWaypoint = map(currentWaypoint.get());
}

}  // namespace skyway
