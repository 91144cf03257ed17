// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "engine/physics/collider.h"

#include <algorithm>

#include "engine/physics/bullet_glue.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/console.h"
#include "engine/scene/game_object.h"

namespace engine {

// Builds the Bullet shape for each kind of collider and passes the component to the physics world
// as it is switched on and off. Enabling registers the collider, the world calls makeShape when it
// places it, and disabling takes it out through world_. A copy takes the user's settings but
// leaves world, shape and body at their defaults, so a clone starts unregistered and gets its own
// shape.
Collider::Collider(const Collider& other)
    : Component(other),
      isTrigger(other.isTrigger),
      center(other.center),
      friction(other.friction),
      restitution(other.restitution) {}

Collider::Collider() { callsPerFrame_ = false; }
Collider::~Collider() = default;

void Collider::onEnable() { PhysicsWorld::current().addCollider(*this); }

void Collider::onDisable() {
    if (world_) world_->removeCollider(*this);
}

// body_ answers at once for a collider in a body's shape; static colliders and triggers walk up
// from their own object instead.
Rigidbody* Collider::attachedRigidbody() const {
    if (body_) return body_;
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto* body = t->gameObject().getComponent<Rigidbody>(); body && body->isActiveAndEnabled()) return body;
    return nullptr;
}

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(const glm::vec3& scale) {
    // Bullet takes half extents, and the floor keeps flat boxes from having zero thickness: size
    // (2, 1, 0) at scale 1 gives (1, 0.5, 0.001).
    const glm::vec3 half = glm::max(glm::abs(size * scale) * 0.5f, glm::vec3(0.001f));
    return std::make_unique<btBoxShape>(bt::vec(half));
}

std::unique_ptr<btCollisionShape> SphereCollider::makeShape(const glm::vec3& scale) {
    // A sphere can't be stretched, so the largest axis scale wins: radius 0.5 at scale (1, 3, 2)
    // becomes 1.5.
    const float s = std::max({scale.x, scale.y, scale.z});
    return std::make_unique<btSphereShape>(std::max(radius * s, 0.001f));
}

std::unique_ptr<btCollisionShape> CapsuleCollider::makeShape(const glm::vec3& scale) {
    const int axis = std::clamp(direction, 0, 2);
    const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    const float r = std::max(radius * across, 0.001f);
    // Bullet's capsule height leaves out the round ends: height 2 and radius 0.5 give a straight
    // part of 1. A height below the diameter gives 0, a plain ball.
    const float straight = std::max(height * scale[axis] - 2 * r, 0.0f);
    switch (axis) {
        case 0: return std::make_unique<btCapsuleShapeX>(r, straight);
        case 2: return std::make_unique<btCapsuleShapeZ>(r, straight);
        default: return std::make_unique<btCapsuleShape>(r, straight);
    }
}

std::unique_ptr<btCollisionShape> MeshCollider::makeShape(const glm::vec3& scale) {
    const std::string where = "Mesh collider on '" + gameObject().name + "'";
    if (!mesh || mesh->vertices.empty()) {
        Console::error(where + " has no mesh; it is left out");
        return nullptr;
    }
    if (convex) {
        auto hull = std::make_unique<btConvexHullShape>();
        // The false puts off the bounds update per point; recalcLocalAabb does it once after the
        // loop.
        for (const glm::vec3& v : mesh->vertices) hull->addPoint(bt::vec(v), false);
        hull->recalcLocalAabb();
        hull->optimizeConvexHull();
        hull->setLocalScaling(bt::vec(scale));
        hull->setMargin(0.01f);
        return hull;
    }
    const auto vertexCount = mesh->vertices.size();
    // Bullet will follow these indices through raw pointers, so a bad one would read outside the
    // vertex array.
    if (mesh->indices.size() < 3 || mesh->indices.size() % 3 != 0 ||
        std::any_of(mesh->indices.begin(), mesh->indices.end(), [&](std::uint32_t i) { return i >= vertexCount; })) {
        Console::error(where + " has broken triangles (indices must come in threes and name existing vertices); it is left out");
        return nullptr;
    }
    // Bullet reads the triangles in place; the mesh is shared and outlives the shape through `mesh`.
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(mesh->indices.size() / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh->indices.data());
    part.m_triangleIndexStride = 3 * sizeof(std::uint32_t);
    part.m_numVertices = static_cast<int>(vertexCount);
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh->vertices.data());
    part.m_vertexStride = sizeof(glm::vec3);
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    auto triangles = std::make_unique<btTriangleIndexVertexArray>();
    triangles->addIndexedMesh(part, PHY_INTEGER);
    auto shape = std::make_unique<btBvhTriangleMeshShape>(triangles.get(), true);
    shape->setLocalScaling(bt::vec(scale));
    // The shape keeps a plain pointer to this array, so the array has to live as long as the
    // shape.
    meshInterface_ = std::move(triangles);
    inUse_ = mesh;
    return shape;
}

}  // namespace engine
