// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/garage/camera_rotate.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/scene/transform.h"

namespace skyway {

namespace {

// Normalised linear blend of two rotations along the shorter way, t clamped to 0..1.
glm::quat blend(const glm::quat& from, glm::quat to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    if (glm::dot(from, to) < 0) to = -to;
    return glm::normalize(from * (1 - t) + to * t);
}

}  // namespace

float CameraRotate::ClampAngle(float angle, float min, float max) {
    if (angle < -360) angle += 360;
    if (angle > 360) angle -= 360;
    return std::clamp(angle, min, max);
}

glm::quat CameraRotate::Euler(float pitch, float yaw) { return engine::quatFromEuler({pitch, yaw, 0}); }

void CameraRotate::start() {
    instance = this;
    started = true;
    Init();
}

void CameraRotate::onEnable() {
    if (started) Init();
}

void CameraRotate::EnableCamera() {
    setEnabled(true);
    if (cameraAnimator) cameraAnimator->setEnabled(false);
}

void CameraRotate::Init() {
    engine::Transform& camera = transform();
    if (!targetObject) {
        engine::GameObject* made = gameObject().world().createObject("Cam Target");
        made->transform().setPosition(camera.position() + camera.forward() * averageDistance);
        targetObject = made;
    }
    currentDistance = desiredDistance = averageDistance;
    rotation = currentRotation = desiredRotation = camera.rotation();
    // The camera itself moves in the next late step.
    position = targetPoint() - (rotation * glm::vec3(0, 0, 1) * currentDistance + targetOffset);
}

glm::vec3 CameraRotate::targetPoint() const {
    return targetObject ? targetObject->transform().position() : transform().position();
}

engine::Sequence CameraRotate::SetPos(float x, float y, float dd) {
    // t adds up in single precision: the tenth addition gives 1.0000001, so the last step applied
    // is t = 0.9 and the goals are approached, never reached exactly.
    for (float t = 0; t <= 1; t += 0.1f) {
        xDeg += (x - xDeg) * t;
        yDeg += (y - yDeg) * t;
        desiredDistance += (dd - desiredDistance) * t;
        co_await engine::NextFrame{};
    }
}

void CameraRotate::lateUpdate() {
    engine::Transform& camera = transform();
    const engine::Input& input = engine::Engine::current().input();
    // Per-frame factors, not scaled by the frame time; the camera settles twice as fast when let go.
    float t = zoomDampening * 0.02f;
    if (isDragging) {
        xDeg = ClampAngle(xDeg + input.getAxis("Mouse X") * xSpeed * 0.02f, -360, 360);
        yDeg = ClampAngle(yDeg - input.getAxis("Mouse Y") * ySpeed * 0.02f, static_cast<float>(yMinLimit),
                          static_cast<float>(yMaxLimit));
    } else {
        yDeg = ClampAngle(yDeg, static_cast<float>(yMinLimit), static_cast<float>(yMaxLimit));
        t *= 2;
    }
    desiredRotation = Euler(yDeg, xDeg);
    currentRotation = camera.rotation();
    rotation = blend(currentRotation, desiredRotation, t);
    camera.setRotation(rotation);

    desiredDistance = std::clamp(desiredDistance, minDistance, maxDistance);
    currentDistance += (desiredDistance - currentDistance) * std::clamp(zoomDampening * 0.02f, 0.0f, 1.0f);
    position = targetPoint() - (rotation * glm::vec3(0, 0, 1) * currentDistance + targetOffset);
    camera.setPosition(position);
}

}  // namespace skyway
