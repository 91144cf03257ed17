// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// A perspective (or orthographic) camera. The main camera is the first active one tagged "MainCamera".
// Screen points are window pixels with the origin bottom-left; z is the distance in front of the camera.
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/scene/component.h"

namespace engine {

// What a camera draws behind the scene.
enum class CameraClear {
    Color,      // clearColor
    Sky,        // the sky gradient, with the sun's glow
    DepthOnly,  // keeps what earlier cameras drew (overlays)
};

// A vertical sky: zenith at the top, horizon at eye level, ground colour below the horizon.
struct SkyGradient {
    glm::vec4 zenith{0.24f, 0.52f, 0.93f, 1};
    glm::vec4 horizon{0.80f, 0.90f, 0.98f, 1};
    glm::vec4 ground{0.66f, 0.74f, 0.80f, 1};
    float sunGlow = 0.6f;  // brightness of the halo around the sun
};

class Camera : public Cloneable<Camera> {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000;
    bool orthographic = false;
    float orthographicSize = 5;  // half the view height in world units
    glm::vec4 clearColor{0.45f, 0.68f, 0.92f, 1};
    int depth = 0;  // cameras draw in rising depth order
    CameraClear clear = CameraClear::Color;
    SkyGradient sky;
    uint32_t cullingMask = ~0u;  // bit n set: draws objects of layer n

    static Camera* main();

    float aspect() const;
    glm::mat4 viewMatrix() const;
    glm::mat4 projectionMatrix() const;
    glm::vec3 screenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 worldToScreenPoint(const glm::vec3& world) const;
    const char* typeName() const override { return "Camera"; }
};

}  // namespace engine
