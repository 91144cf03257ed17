#pragma once
// A perspective (or orthographic) camera. The main camera is the first active one tagged "MainCamera".
// Screen points are window pixels with the origin bottom-left; z is the distance in front of the camera.
#include <glm/glm.hpp>

#include "engine/scene/component.h"

namespace engine {

class Camera : public Cloneable<Camera> {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000;
    bool orthographic = false;
    float orthographicSize = 5;  // half the view height in world units
    glm::vec4 clearColor{0.45f, 0.68f, 0.92f, 1};
    int depth = 0;  // cameras draw in rising depth order

    static Camera* main();

    float aspect() const;
    glm::mat4 viewMatrix() const;
    glm::mat4 projectionMatrix() const;
    glm::vec3 screenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 worldToScreenPoint(const glm::vec3& world) const;
    const char* typeName() const override { return "Camera"; }
};

}  // namespace engine
