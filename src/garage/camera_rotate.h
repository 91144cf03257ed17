// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The garage's orbit camera: it looks at a target point from a distance along its own forward
// direction, turned by drags on the garage's drag area and moved to a preset view for each garage
// panel by a short timed sequence (`SetPos`). The last one started is `instance`.
//
// Angles are degrees; Euler(pitch, yaw) yaws about the vertical first, then pitches about the
// camera's horizontal axis, and a positive pitch looks down at the target from above.
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace skyway {

class CameraRotate : public engine::Component {
public:
    static inline CameraRotate* instance = nullptr;

    engine::Ref<engine::GameObject> targetObject;  // the point orbited; made at Init when none
    glm::vec3 targetOffset{0};                     // subtracted from the camera position, world space
    float averageDistance = 5;
    float maxDistance = 20;
    float minDistance = 0.6f;
    float xSpeed = 200;  // yaw per unit of pointer movement, ×0.02
    float ySpeed = 200;
    std::int32_t yMinLimit = -80;
    std::int32_t yMaxLimit = 80;
    float zoomDampening = 5;  // blend speed of rotation and distance, per frame ×0.02
    float xDeg = 0;           // yaw headed for
    float yDeg = 0;           // pitch headed for
    float desiredDistance = 0;
    // The camera's own animation, switched off when this camera takes over; none in the garage.
    engine::Ref<engine::Component> cameraAnimator;

    // Moves the goals toward (x, y, dd) over ten frames; several may run at once.
    engine::Sequence SetPos(float x, float y, float dd);
    // The preset views: the main view, the upgrades, the rims and the body paint.
    void SetMianPos() { startSequence(SetPos(15, 10, 6)); }
    void SetUpgradePos() { startSequence(SetPos(20, 5, 5.5f)); }
    void SetRimPos() { startSequence(SetPos(45, 10, 4.5f)); }
    void SetBodyPaintPos() { startSequence(SetPos(-70, 15, 4.5f)); }

    void OnBeginDrag() { isDragging = true; }
    void OnEndrag() { isDragging = false; }
    void OnDrag() {}
    void EnableCamera();

    // One wrap of a turn at most (below -360 or above 360), then clamped to [min, max].
    static float ClampAngle(float angle, float min, float max);
    static glm::quat Euler(float pitch, float yaw);

    float currentDistanceNow() const { return currentDistance; }
    bool dragging() const { return isDragging; }
    const char* typeName() const override { return "CameraRotate"; }

protected:
    void onEnable() override;
    void start() override;
    void lateUpdate() override;
    void onDestroy() override {
        if (instance == this) instance = nullptr;
    }

private:
    void Init();
    glm::vec3 targetPoint() const;

    float currentDistance = 0;
    glm::quat currentRotation{1, 0, 0, 0}, desiredRotation{1, 0, 0, 0}, rotation{1, 0, 0, 0};
    glm::vec3 position{0};
    bool isDragging = false;
    bool started = false;
};

}  // namespace skyway
