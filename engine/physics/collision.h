// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// What the physics world reports: contacts that begin between solid colliders, and ray-cast hits.
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    glm::vec3 point{0};
    glm::vec3 normal{0};  // points from the other collider towards this one
    float separation = 0;  // negative while the two overlap
};

// Given to onCollisionEnter of the components of each object in a contact: "other" is the object
// on the far side of the contact.
struct Collision {
    Collider* collider = nullptr;    // the other collider
    Rigidbody* rigidbody = nullptr;  // the other collider's body; null for a static collider
    std::vector<ContactPoint> contacts;
    glm::vec3 relativeVelocity{0};  // this body's velocity minus the other's, at the first contact

    GameObject& gameObject() const;
    Transform& transform() const;
};

struct RaycastHit {
    glm::vec3 point{0};
    glm::vec3 normal{0};
    float distance = 0;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;

    GameObject& gameObject() const;
    Transform& transform() const;
};

// Whether a query sees trigger volumes.
enum class QueryTriggers { Ignore, Collide };

}  // namespace engine
