// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// A body that the physics world moves: its object's pose follows the simulation after every step,
// and moving the object from game code puts the body there (its velocity is kept). The body's
// shape is made of the solid colliders on its object and on children without a body of their own.
//
// Switching the object (or the component) off takes the body out of the world; when it comes back
// it starts at rest where its object is.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/component.h"

class btCompoundShape;
class btRigidBody;

namespace engine {

class Collider;
class PhysicsWorld;

enum class ForceMode {
    Force,           // newtons, spread over the next physics step
    Acceleration,    // metres per second², whatever the mass
    Impulse,         // newton-seconds, at once
    VelocityChange,  // metres per second, at once, whatever the mass
};

// Axes of the body's own frame whose rotation is frozen.
enum RotationFreeze : unsigned {
    FreezeNone = 0,
    FreezeRotationX = 1,
    FreezeRotationY = 2,
    FreezeRotationZ = 4,
    FreezeRotationAll = 7,
};

class Rigidbody : public Cloneable<Rigidbody> {
public:
    Rigidbody();
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void setMass(float kilograms);
    // Velocity lost per second, as a rate (0 = none).
    float drag() const { return drag_; }
    float angularDrag() const { return angularDrag_; }
    void setDrag(float linear, float angular);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool use);
    // A kinematic body is moved only by game code (its object's pose); it pushes dynamic bodies.
    bool isKinematic() const { return kinematic_; }
    void setKinematic(bool kinematic);

    // In the object's own axes, relative to its origin.
    glm::vec3 centerOfMass() const { return centerOfMass_; }
    void setCenterOfMass(const glm::vec3& local);
    glm::vec3 worldCenterOfMass() const;

    unsigned rotationFreeze() const { return freeze_; }
    void setRotationFreeze(unsigned axes);

    glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& v);
    // Radians per second, in world axes.
    glm::vec3 angularVelocity() const;
    void setAngularVelocity(const glm::vec3& w);
    glm::vec3 pointVelocity(const glm::vec3& worldPoint) const;

    void addForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void addRelativeForce(const glm::vec3& localForce, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode = ForceMode::Force);
    void addTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    void addRelativeTorque(const glm::vec3& localTorque, ForceMode mode = ForceMode::Force);

    // Kinematic bodies: where to be after the next step (same as moving the object).
    void movePosition(const glm::vec3& position);
    void moveRotation(const glm::quat& rotation);

    bool isSleeping() const;
    void wakeUp();
    // A body that never falls asleep (a driven vehicle must react to its controls at any time).
    bool neverSleeps() const { return keepAwake_; }
    void setNeverSleeps(bool never);

    // The simulated body, for engine parts built on it (wheels); null before it first wakes.
    btRigidBody* bulletBody() const { return body_.get(); }
    const char* typeName() const override { return "Rigidbody"; }

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class PhysicsWorld;
    friend class Collider;

    void ensureBody();
    void attach(Collider& collider);
    void detach(Collider& collider);
    void rebuildShape();
    void applyMassProperties();
    void applyFreezeToVelocity();
    // The body's frame (object pose, moved to the centre of mass) from the object's pose.
    void placeAtObject();
    void writeObjectPose();

    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool kinematic_ = false;
    unsigned freeze_ = FreezeNone;
    bool keepAwake_ = false;
    glm::vec3 centerOfMass_{0};

    PhysicsWorld* world_ = nullptr;  // set while in the world
    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btRigidBody> body_;
    std::vector<Collider*> colliders_;  // in the order of the compound's children
    bool shapeDirty_ = true;
    bool inWorld_ = false;
    std::uint32_t writtenVersion_ = ~0u;  // the object's pose version after the last sync either way
    glm::vec3 incomingVelocity_{0}, incomingSpin_{0};  // at the start of the current sub-step
};

}  // namespace engine
