// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The orbit behaviour a camera host drives: it flies in to its start view, then follows drags and
// the scroll wheel, and starts turning slowly around the target after a pause without input. It is
// a plain record owned by its host, which calls Start once and Move once per step of the loop
// chosen by `Frame`.
//
// The camera looks at the target from `currentDistance` along its own forward direction:
// position = target - (rotation × forward × distance + targetOffset), the offset in world space.
// Angles are degrees; Euler(pitch, yaw) yaws first, then pitches, and a positive pitch looks down.
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace skyway {

// Which loop drives a camera or ray step.
enum class everyFrameOptions { PerFrame = 0, AfterFrame = 1, PerPhysicsStep = 2 };

class CamRotation {
public:
    bool Enable = true;    // false: the camera stands still, and flies in again once re-enabled
    bool GetInput = true;  // drags and the scroll wheel are accepted
    float Optimizer = 0.5f;  // arrival tolerance of the fly-in, per axis
    bool Arrange = true;     // a fly-in is in progress
    bool idleRotation = true;
    bool useCurrentLoc = true;  // the starting angles come from the camera's starting orientation
    everyFrameOptions Frame = everyFrameOptions::PerPhysicsStep;
    engine::Ref<engine::GameObject> targetObject;
    glm::vec3 targetOffset{0, -0.75f, 0};
    float averageDistance = 8;
    glm::vec2 DistanceMinMax{7, 12};
    glm::vec2 YLimit{-3, 25};
    glm::vec2 sensivety{200, 200};
    std::int32_t zoomSpeed = 40;
    float zoomDampening = 5;
    float idleWait = 1;     // 0..10 s without input before the idle turn
    float idleSpeed = 200;
    glm::vec2 RoationMinMax{47, 10.4f};  // the yaw (x) and pitch (y) headed for

    void Start(engine::Transform& trans);
    void Move(engine::Transform& trans);
    void ToggleInput() { GetInput = !GetInput; }
    void ToggleEnable() { Enable = !Enable; }
    void SetInput(bool value) { GetInput = value; }
    void SetEnable(bool value) { Enable = value; }

    // One wrap of a turn at most (below -360 or above 360), then clamped to [min, max].
    static float ClampAngle(float angle, float min, float max);
    static glm::quat Euler(float pitch, float yaw);

    float currentDistanceNow() const { return currentDistance; }
    float desiredDistanceNow() const { return desiredDistance; }
    const glm::vec3& positionNow() const { return position; }
    float idleTimerNow() const { return idleTimer; }
    float idleSmoothNow() const { return idleSmooth; }

private:
    void rotatearound(engine::Transform& trans);
    glm::vec3 targetPoint(const engine::Transform& trans) const;

    float currentDistance = 0, desiredDistance = 0;
    glm::quat currentRotation{1, 0, 0, 0}, desiredRotation{1, 0, 0, 0}, rotation{1, 0, 0, 0};
    glm::vec3 position{0};
    float idleTimer = 0;
    float idleSmooth = 0;
};

// What holds a CamRotation (the camera host component), so that other components can reach the
// orbit behaviour of a camera without knowing the host's type.
class CamRotationHost {
public:
    virtual ~CamRotationHost() = default;
    virtual CamRotation& orbit() = 0;
};

}  // namespace skyway
