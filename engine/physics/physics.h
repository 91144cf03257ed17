// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The physics of the running engine, for game code: bodies, colliders, wheels and queries.
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/raycast_vehicle.h"
#include "engine/physics/rigidbody.h"

namespace engine {

struct Physics {
    static PhysicsWorld& world() { return PhysicsWorld::current(); }
    static glm::vec3 gravity() { return world().gravity(); }

    // The nearest solid collider along the ray (triggers only when asked), up to `maxDistance`.
    static bool raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit* hit = nullptr,
                        float maxDistance = PhysicsWorld::kUnlimited, int layerMask = ~0,
                        QueryTriggers triggers = QueryTriggers::Ignore) {
        return world().raycast(origin, direction, hit, maxDistance, layerMask, triggers);
    }
    static std::vector<RaycastHit> raycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                              float maxDistance = PhysicsWorld::kUnlimited, int layerMask = ~0,
                                              QueryTriggers triggers = QueryTriggers::Ignore) {
        return world().raycastAll(origin, direction, maxDistance, layerMask, triggers);
    }
    static void ignoreLayerCollision(int layerA, int layerB, bool ignore = true) {
        world().ignoreLayerCollision(layerA, layerB, ignore);
    }
};

}  // namespace engine
