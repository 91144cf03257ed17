// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// Colliders: the solid shapes and trigger volumes of the physics world.
//
// A collider belongs to the nearest enabled Rigidbody on its object or above it and moves with that
// body; without one it is static (it still follows its object when game code moves it). A trigger
// is never solid: it reports onTriggerEnter / onTriggerExit when solid colliders of bodies enter and
// leave it, and wheel rays and ordinary ray casts pass through it. The shape (and the object's scale)
// is read at the first physics step or query after the collider is enabled; switch it off and on
// again to apply a later change.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/component.h"

class btCollisionObject;
class btCollisionShape;
class btStridingMeshInterface;

namespace engine {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
public:
    bool isTrigger = false;
    glm::vec3 center{0};  // offset of the shape in the object's own axes
    float friction = 0.6f;
    float restitution = 0;

    Collider();
    Collider(const Collider& other);
    ~Collider() override;

    // The body this collider moves with, or null when it is static or a trigger without a body above.
    Rigidbody* attachedRigidbody() const;
    const char* typeName() const override { return "Collider"; }

protected:
    void onEnable() override;
    void onDisable() override;
    // The shape at the given scale, centred on the shape's own origin.
    virtual std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) = 0;
    // Whether turning the object about its origin leaves the shape filling the same space.
    virtual bool turnsInPlace() const { return false; }

    std::unique_ptr<btStridingMeshInterface> meshInterface_;  // kept alive for triangle mesh shapes

private:
    friend class PhysicsWorld;
    friend class Rigidbody;

    PhysicsWorld* world_ = nullptr;  // set while registered
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> standalone_;  // static colliders and triggers
    Rigidbody* body_ = nullptr;                      // set while part of a body's shape
    std::uint32_t placedVersion_ = ~0u;              // pose version of the object when it was placed
    glm::vec3 placedPosition_{0};                    // and where it was
    int placedLayer_ = -1;
    bool registered_ = false;
    bool movePending_ = false;  // in the world's list of colliders to look at in the next sync
};

class BoxCollider : public Cloneable<BoxCollider, Collider> {
public:
    glm::vec3 size{1, 1, 1};
    const char* typeName() const override { return "BoxCollider"; }

protected:
    std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) override;
};

class SphereCollider : public Cloneable<SphereCollider, Collider> {
public:
    float radius = 0.5f;
    const char* typeName() const override { return "SphereCollider"; }

protected:
    std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) override;
    bool turnsInPlace() const override { return center == glm::vec3(0); }
};

// A cylinder with round ends along one of the object's axes (0 = X, 1 = Y, 2 = Z); `height` includes
// both ends.
class CapsuleCollider : public Cloneable<CapsuleCollider, Collider> {
public:
    float radius = 0.5f;
    float height = 2;
    int direction = 1;
    const char* typeName() const override { return "CapsuleCollider"; }

protected:
    std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) override;
};

// Triangles in the object's own space; shared between colliders.
struct CollisionMesh {
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;  // three per triangle
};

// A convex hull of the mesh's vertices (`convex`), or the triangles themselves. Triangle meshes are
// for static colliders and kinematic bodies only: a moving body's shape must be convex.
class MeshCollider : public Cloneable<MeshCollider, Collider> {
public:
    std::shared_ptr<const CollisionMesh> mesh;
    bool convex = false;
    const char* typeName() const override { return "MeshCollider"; }

protected:
    std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) override;

private:
    std::shared_ptr<const CollisionMesh> inUse_;  // the triangles Bullet reads, even if `mesh` is replaced
};

}  // namespace engine
