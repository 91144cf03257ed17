// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// Wheels on a Rigidbody: each wheel is a suspension ray cast down from its mount point, with a
// spring, a damper and tyre grip, driven and braked by game code every physics step. The rays see
// only solid colliders of the layers in `layerMask`, never triggers and never the body's own parts.
//
// The body's forward is its object's +Z, up +Y, right +X; a positive steering angle turns right.
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/component.h"

class btRaycastVehicle;
class btVehicleRaycaster;

namespace engine {

class Collider;
class PhysicsWorld;
class Rigidbody;

struct WheelSettings {
    glm::vec3 mountPoint{0};         // object space: the top of the suspension, above the wheel centre
    float radius = 0.35f;
    float suspensionRestLength = 0.3f;   // longest the spring gets, mount point to wheel centre
    float suspensionTravel = 0.25f;      // how far it can compress from there
    float suspensionStiffness = 30;      // spring force per metre of compression, per kilogram of body
    float dampingCompression = 3;        // per kilogram of body, while compressing
    float dampingRelaxation = 3.5f;      // while extending
    float maxSuspensionForce = 60000;    // newtons
    float frictionSlip = 1.5f;           // tyre grip: the force it holds, as a multiple of its load
    float rollInfluence = 0.1f;          // 0 = side forces act at the body's height, 1 = at the road
    bool front = false;
};

struct WheelState {
    bool grounded = false;
    glm::vec3 contactPoint{0};
    glm::vec3 contactNormal{0, 1, 0};
    Collider* ground = nullptr;
    float suspensionLength = 0;  // mount point to wheel centre
    float suspensionForce = 0;   // newtons
    float skid = 0;              // 0 = full grip, 1 = sliding completely
    float spinAngle = 0;         // radians, rolling forward is positive
    glm::vec3 position{0};       // wheel centre, world space
    glm::quat rotation{1, 0, 0, 0};  // steering and spin included
};

class RaycastVehicle : public Cloneable<RaycastVehicle> {
public:
    std::vector<WheelSettings> wheels;  // read each time the component is enabled
    int layerMask = ~0;

    RaycastVehicle();
    RaycastVehicle(const RaycastVehicle& other);
    ~RaycastVehicle() override;

    int wheelCount() const { return static_cast<int>(built_.size()); }
    // Per physics step, from game code.
    void setSteering(int wheel, float radians);
    void setDriveForce(int wheel, float newtons);  // along the wheel's heading; negative drives back
    void setBrakeForce(int wheel, float newtons);  // the most the wheel resists rolling, in newtons
    void setFrictionSlip(int wheel, float grip);

    float steering(int wheel) const;
    WheelState wheelState(int wheel) const;
    int groundedWheels() const;
    // Speed along the body's forward axis, metres per second (negative when rolling back).
    float forwardSpeed() const;

    Rigidbody* body() const { return body_; }
    // Bullet's own vehicle, for benchmarks (null until the component is enabled on a body).
    btRaycastVehicle* bulletVehicle() const { return vehicle_.get(); }
    const char* typeName() const override { return "RaycastVehicle"; }

protected:
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class PhysicsWorld;
    void build();
    // Before each step: the mount points in the body's frame (its centre of mass may have moved).
    void prepareStep(float subStep);

    PhysicsWorld* world_ = nullptr;
    Rigidbody* body_ = nullptr;
    std::unique_ptr<btVehicleRaycaster> raycaster_;
    std::unique_ptr<btRaycastVehicle> vehicle_;
    std::vector<WheelSettings> built_;  // the wheels Bullet has
    std::vector<float> brakeForces_;
    bool inWorld_ = false;
};

}  // namespace engine
