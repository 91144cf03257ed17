// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/garage/cam_rotation.h"

#include <algorithm>
#include <cmath>

#include <glm/gtx/vector_angle.hpp>

#include "engine/engine.h"
#include "engine/scene/world.h"

namespace skyway {

namespace {

// Normalised linear blend of two rotations along the shorter way, t clamped to 0..1.
glm::quat blend(const glm::quat& from, glm::quat to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // q and -q are the same rotation. Flipping the sign picks the shorter way and keeps the sum
    // well away from zero length, which normalize could not handle.
    if (glm::dot(from, to) < 0) to = -to;
    return glm::normalize(from * (1 - t) + to * t);
}

// The unsigned angle between two directions, degrees.
float angleBetween(glm::vec3 a, glm::vec3 b) {
    const float la = glm::length(a), lb = glm::length(b);
    if (la <= 0 || lb <= 0) return 0;
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN.
    return glm::degrees(std::acos(std::clamp(glm::dot(a / la, b / lb), -1.0f, 1.0f)));
}

}  // namespace

float CamRotation::ClampAngle(float angle, float min, float max) {
    if (angle < -360) angle += 360;
    if (angle > 360) angle -= 360;
    return std::clamp(angle, min, max);
}

glm::quat CamRotation::Euler(float pitch, float yaw) { return engine::quatFromEuler({pitch, yaw, 0}); }

glm::vec3 CamRotation::targetPoint(const engine::Transform& trans) const {
    return targetObject ? targetObject->transform().position() : trans.position();
}

void CamRotation::Start(engine::Transform& trans) {
    // An assigned target wins, then the object tagged Player, and last a new object placed
    // straight ahead at averageDistance.
    if (!targetObject) {
        engine::World& world = trans.gameObject().world();
        if (engine::GameObject* player = world.findWithTag("Player")) {
            targetObject = player;
        } else {
            engine::GameObject* made = world.createObject("Cam Target");
            made->transform().setPosition(trans.position() + trans.forward() * averageDistance);
            targetObject = made;
        }
    }
    currentDistance = desiredDistance = averageDistance;
    position = trans.position();
    rotation = currentRotation = desiredRotation = trans.rotation();
    if (useCurrentLoc) {
        // Without roll, the right axis leaves the world's x by the yaw alone and the up axis
        // leaves y by the pitch alone. The angles are unsigned, 0 to 180.
        RoationMinMax.x = angleBetween({1, 0, 0}, trans.right());
        RoationMinMax.y = angleBetween({0, 1, 0}, trans.up());
    }
    // Only the goal is worked out here; the transform stays put until Move runs.
    position = targetPoint(trans) - (rotation * glm::vec3(0, 0, 1) * currentDistance + targetOffset);
}

void CamRotation::Move(engine::Transform& trans) {
    if (Enable) rotatearound(trans);
    else Arrange = true;  // flies in again once re-enabled
}

void CamRotation::rotatearound(engine::Transform& trans) {
    const engine::Input& input = engine::Engine::current().input();
    const float smooth = engine::Time::smoothDeltaTime();
    // References into RoationMinMax, so changes to yaw and pitch carry over to the next step.
    float& yaw = RoationMinMax.x;
    float& pitch = RoationMinMax.y;

    // The fly-in heads this chain, so drags wait until it ends, while the scroll wheel below still
    // works.
    if (Arrange) {
        desiredRotation = Euler(pitch, yaw);
        currentRotation = trans.rotation();
        rotation = blend(currentRotation, desiredRotation, smooth);
        trans.setRotation(rotation);
    } else if (GetInput && input.getMouseButton(2) && input.getKey(engine::Key::LeftAlt) &&
               input.getKey(engine::Key::LeftCtrl)) {
        // Zooms in proportion to the distance: at 10 with zoomSpeed 40, a mouse move of 1 takes
        // off 10 × 0.02 × 40 × 0.125 = 1.
        desiredDistance += std::abs(desiredDistance) * input.getAxis("Mouse Y") * -0.02f * static_cast<float>(zoomSpeed) * 0.125f;
    } else if (GetInput && input.getMouseButton(0)) {
        yaw += input.getAxis("Mouse X") * sensivety.x * 0.02f;
        pitch -= input.getAxis("Mouse Y") * sensivety.y * 0.02f;
        pitch = ClampAngle(pitch, YLimit.x, YLimit.y);
        desiredRotation = Euler(pitch, yaw);
        currentRotation = trans.rotation();
        // With zoomDampening at 5 this covers a tenth of the remaining turn per step, whatever the
        // frame time.
        rotation = blend(currentRotation, desiredRotation, zoomDampening * 0.02f);
        trans.setRotation(rotation);
        // Only a drag restarts the idle wait; scrolling does not.
        idleTimer = idleSmooth = 0;
    } else {
        // Counts 0.02 per call, so idleWait means seconds only at 50 steps a second.
        idleTimer += 0.02f;
        if (idleTimer > idleWait) {
            // Eases the turn in: the first step adds 0.0001 and growth then compounds, reaching 1
            // after about 790 steps. At idleSpeed 200 the full rate is 0.2 degrees a step.
            idleSmooth = std::clamp(idleSmooth + (idleSmooth + 0.02f) * 0.005f, 0.0f, 1.0f);
            if (idleRotation) yaw += idleSmooth * idleSpeed * 0.001f;
        }
        pitch = ClampAngle(pitch, YLimit.x, YLimit.y);
        desiredRotation = Euler(pitch, yaw);
        currentRotation = trans.rotation();
        rotation = blend(currentRotation, desiredRotation, smooth);
        trans.setRotation(rotation);
    }

    if (GetInput)
        desiredDistance += input.getAxis("Mouse ScrollWheel") * -0.02f * static_cast<float>(zoomSpeed) * std::abs(desiredDistance);
    desiredDistance = std::clamp(desiredDistance, DistanceMinMax.x, DistanceMinMax.y);
    currentDistance += (desiredDistance - currentDistance) * std::clamp(zoomDampening * 0.02f, 0.0f, 1.0f);

    // Uses the rotation just applied, not the desired one, so the target stays framed while the
    // turn still lags.
    position = targetPoint(trans) - (rotation * glm::vec3(0, 0, 1) * currentDistance + targetOffset);
    if (!Arrange) {
        trans.setPosition(position);
        return;
    }
    const float t = std::clamp(smooth * 4, 0.0f, 1.0f);
    const glm::vec3 now = trans.position() + (position - trans.position()) * t;
    trans.setPosition(now);
    const glm::vec3 gap = glm::abs(now - position);
    // Every axis has to be within tolerance; the next step then sets the position directly and
    // closes the small gap left.
    if (gap.x < Optimizer && gap.y < Optimizer && gap.z < Optimizer) Arrange = false;
}

}  // namespace skyway
