// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The sun and the scene's light settings.
#include <glm/glm.hpp>

#include "engine/scene/component.h"

namespace engine {

// A directional light shining along its object's forward (+Z) axis. The first active one is the
// scene's sun; with `shadows` on it casts the scene's shadows.
class Light : public Cloneable<Light> {
public:
    glm::vec4 color{1.0f, 0.96f, 0.88f, 1};
    float intensity = 1;
    bool shadows = true;
    float shadowStrength = 0.75f;  // 0: no darkening, 1: only ambient light in shadow
    float shadowDistance = 60;     // shadows are drawn this far from the camera
    const char* typeName() const override { return "Light"; }
};

// Ambient light and fog of the scene (the first active one counts; defaults without one).
class RenderSettings : public Cloneable<RenderSettings> {
public:
    glm::vec4 ambientSkyColor{0.62f, 0.72f, 0.86f, 1};
    glm::vec4 ambientGroundColor{0.42f, 0.38f, 0.34f, 1};
    float ambientIntensity = 1;
    bool fog = true;
    glm::vec4 fogColor{0.78f, 0.87f, 0.96f, 1};
    float fogStart = 40;
    float fogEnd = 220;
    const char* typeName() const override { return "RenderSettings"; }
};

}  // namespace engine
