// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/garage/camera_drag.h"

#include <algorithm>

#include "engine/engine.h"

namespace skyway {

// Orbits a camera around a target. Drags and presets change the yaw, pitch and distance goals;
// lateUpdate then smooths the distance, gets a goal point from CalculatePosition and runs
// SmoothDamp on each axis toward it. The smoothed position and its velocities persist between
// frames apart from the camera's transform, so onEnable has to bring them back in line with it.
float CameraDrag::ClampAngle(float angle, float min, float max) {
    while (angle > 360 || angle < -360) {
        if (angle < -360) angle += 360;
        if (angle > 360) angle -= 360;
    }
    return std::clamp(angle, min, max);
}

glm::vec3 CameraDrag::CalculatePosition(float rotationX, float rotationY, float distance) const {
    const glm::vec3 target = TargetLookAt ? TargetLookAt->transform().position() : glm::vec3(0);
    // Backs off along the turned z axis: pitch 0 and yaw 0 give (0, 0, -distance) from the target.
    return target + engine::quatFromEuler({rotationX, rotationY, 0}) * glm::vec3(0, 0, -distance);
}

float CameraDrag::SmoothDamp(float current, float goal, float& velocity, float smoothTime, float deltaTime) {
    // Keeps the division below finite for a smoothing time of zero.
    smoothTime = std::max(smoothTime, 0.0001f);
    const float omega = 2 / smoothTime;
    const float x = omega * deltaTime;
    // Approximates exp(-x): x = 0.5 gives 0.606 against 0.607.
    const float k = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float d = current - goal;
    const float m = (velocity + omega * d) * deltaTime;
    velocity = (velocity - omega * m) * k;
    float result = goal + (d + m) * k;
    // Never past the goal.
    if ((goal - current > 0) == (result > goal)) {
        result = goal;
        // Leftover speed would carry the value past the goal on the next frame.
        velocity = 0;
    }
    return result;
}

void CameraDrag::onEnable() {
    // The smoothed position starts where the camera stands, also after another camera has driven
    // it meanwhile: the first frames glide from there instead of swinging through a stale point
    // (or the world's origin).
    position = transform().position();
    velX = velY = velZ = 0;
}

void CameraDrag::start() {
    Distance = std::clamp(Distance, DistanceMin, DistanceMax);
    // Reset returns to this distance, so the clamp has to come first.
    startingDistance = desiredDistance = Distance;
    mouseX = 0;
    mouseY = 10;
}

void CameraDrag::Reset() {
    Distance = desiredDistance = startingDistance;
    mouseX = 0;
    mouseY = 10;
}

void CameraDrag::HandlePlayerInput() {
    const engine::Input& input = engine::Engine::current().input();
    mouseX += input.getAxis("Mouse X") * X_MouseSensitivity;
    mouseY -= input.getAxis("Mouse Y") * Y_MouseSensitivity;
    // A yaw of 365 wraps to 5, the same direction, so the goal point does not jump.
    mouseX = ClampAngle(mouseX, -360, 360);
    mouseY = ClampAngle(mouseY, Y_MinLimit, Y_MaxLimit);
    const float scroll = input.getAxis("Mouse ScrollWheel");
    if (scroll < -0.02f || scroll > 0.02f)
        desiredDistance = std::clamp(Distance - scroll * MouseWheelSensitivity, DistanceMin, DistanceMax);
}

void CameraDrag::lateUpdate() {
    if (!TargetLookAt) return;
    const float dt = engine::Time::deltaTime();
    Distance = SmoothDamp(Distance, desiredDistance, velocityDistance, DistanceSmooth, dt);
    desiredPosition = CalculatePosition(mouseY, mouseX, Distance);
    if (keepAboveWater && desiredPosition.y < 0.4f) desiredPosition.y = 0.4f;
    position.x = SmoothDamp(position.x, desiredPosition.x, velX, X_Smooth, dt);
    position.y = SmoothDamp(position.y, desiredPosition.y, velY, Y_Smooth, dt);
    position.z = SmoothDamp(position.z, desiredPosition.z, velZ, X_Smooth, dt);
    engine::Transform& camera = transform();
    // A second easing on top of the springs: at 0.2 the camera covers a fifth of the gap per
    // frame.
    camera.setPosition(camera.position() + (position - camera.position()) * speed);
    camera.lookAt(TargetLookAt->transform().position());
}

}  // namespace skyway
