// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "engine/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/engine.h"

namespace engine {

// Turns the camera's transform and lens fields into matrices, and uses them to convert between
// window pixels and world points. Both conversions start from projectionMatrix() times
// viewMatrix(), one of them inverted, so they undo each other while window, lens and transform
// stay the same. Nothing is cached: each call reads the current window size again.
Camera* Camera::main() {
    for (Camera* c : Engine::current().world().findAllOfType<Camera>())
        if (c->isActiveAndEnabled() && c->gameObject().compareTag("MainCamera")) return c;
    return nullptr;
}

float Camera::aspect() const {
    const glm::ivec2 size = Engine::current().window().size();
    // A window of height 0 falls back to 16:9 instead of dividing by zero.
    return size.y > 0 ? static_cast<float>(size.x) / static_cast<float>(size.y) : 16.0f / 9.0f;
}

glm::mat4 Camera::viewMatrix() const {
    // The world is +X right, +Y up, +Z forward (left-handed), so the view is too.
    const Transform& t = transform();
    return glm::lookAtLH(t.position(), t.position() + t.forward(), t.up());
}

glm::mat4 Camera::projectionMatrix() const {
    if (orthographic) {
        const float h = orthographicSize, w = h * aspect();
        return glm::orthoLH_NO(-w, w, -h, h, nearClip, farClip);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClip, farClip);
}

glm::vec3 Camera::screenToWorldPoint(const glm::vec3& screen) const {
    const glm::ivec2 size = Engine::current().window().size();
    const glm::vec2 ndc{screen.x / size.x * 2 - 1, screen.y / size.y * 2 - 1};
    const glm::mat4 inverse = glm::inverse(projectionMatrix() * viewMatrix());
    // The _NO projections put the near plane at z -1 and the far plane at 1, so these two points
    // span the pixel's ray.
    glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1, 1);
    glm::vec4 farPoint = inverse * glm::vec4(ndc, 1, 1);
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    const glm::vec3 dir = glm::normalize(glm::vec3(farPoint - nearPoint));
    const glm::vec3 origin = glm::vec3(nearPoint);
    if (orthographic) return origin + dir * (screen.z - nearClip);
    // Move along the ray until the distance in front of the camera (along its forward) is z.
    const float along = glm::dot(dir, transform().forward());
    const float startDepth = glm::dot(origin - transform().position(), transform().forward());
    // Off-centre rays gain less depth per unit: with along 0.8, startDepth 0.3 and z 10.3 the step
    // is 12.5.
    return origin + dir * ((screen.z - startDepth) / along);
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& world) const {
    const glm::ivec2 size = Engine::current().window().size();
    glm::vec4 clip = projectionMatrix() * viewMatrix() * glm::vec4(world, 1);
    const float depth = glm::dot(world - transform().position(), transform().forward());
    // In perspective w is 0 for points in the camera's own plane; those stay undivided.
    if (clip.w != 0) clip /= clip.w;
    return {(clip.x + 1) * 0.5f * size.x, (clip.y + 1) * 0.5f * size.y, depth};
}

}  // namespace engine
