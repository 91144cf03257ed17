// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The garage camera that circles the vehicle while the player drags on the garage's drag area and
// glides to a preset view of each customisation section. It works out a goal position on a sphere
// around `TargetLookAt`, follows it with a critically damped spring per axis, and looks at the
// target every frame. Presets and drags change only the goals (yaw, pitch, distance), so every
// change of view glides; only Reset and SetMianPos set the distance at once.
//
// Angles are degrees; Euler(pitch, yaw) yaws first, then pitches, and a positive pitch is above
// the target.
#include <glm/glm.hpp>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace skyway {

class CameraDrag : public engine::Cloneable<CameraDrag> {
public:
    engine::Ref<engine::GameObject> TargetLookAt;  // without it the camera does nothing
    float Distance = 25;       // distance now (smoothed)
    float DistanceMin = 10;    // the scroll wheel's range
    float DistanceMax = 50;
    float mouseX = 0;          // yaw
    float mouseY = 0;          // pitch
    float desiredDistance = 0;
    float X_MouseSensitivity = 5;
    float Y_MouseSensitivity = 5;
    float MouseWheelSensitivity = 5;
    float Y_MinLimit = -40;
    float Y_MaxLimit = 80;
    float DistanceSmooth = 0.05f;  // seconds
    glm::vec3 desiredPosition{0};
    float X_Smooth = 0.05f;  // seconds, for x and z
    float Y_Smooth = 0.1f;
    bool keepAboveWater = true;  // the goal never goes below a height of 0.4
    float speed = 0.2f;          // share of the way to the smoothed position covered each frame

    void Reset();
    void SetMianPos() { Reset(); }
    void SetHoodPos() { preset(4.6f, 340, 10); }
    void SetRoofPos() { preset(4, 20, 35); }
    void SetBodyPos() { preset(5, 35, 15); }
    void SetWindowPos() { preset(4, 10, 20); }
    void SetRimPos() { preset(4, 30, -15); }
    void SetTuningStancePos() { preset(4, 260, 12); }
    void SetLEDPos() { preset(5, 15, 15); }
    void SetVinylsPos() { preset(5, 10, 15); }

    // Bound to the drag area's drag event.
    void OnDrag() { HandlePlayerInput(); }

    // Wraps by whole turns until within ±360, then clamps to [min, max].
    static float ClampAngle(float angle, float min, float max);
    glm::vec3 CalculatePosition(float rotationX, float rotationY, float distance) const;
    // The platform's critically damped smoothing from `current` toward `goal`, keeping `velocity`.
    static float SmoothDamp(float current, float goal, float& velocity, float smoothTime, float deltaTime);

    float startingDistanceNow() const { return startingDistance; }
    const glm::vec3& smoothedPosition() const { return position; }
    const char* typeName() const override { return "CameraDrag"; }

protected:
    void onEnable() override;
    void start() override;
    void lateUpdate() override;

private:
    void preset(float distance, float yaw, float pitch) {
        desiredDistance = distance;
        mouseX = yaw;
        mouseY = pitch;
    }
    void HandlePlayerInput();

    float startingDistance = 0;
    float velocityDistance = 0;
    float velX = 0, velY = 0, velZ = 0;
    glm::vec3 position{0};
};

}  // namespace skyway
