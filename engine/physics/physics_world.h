// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The physics world of the running engine (Bullet, single precision), stepped in every fixed step
// of the frame loop (0.02 s of game time, split into sub-steps). One step:
//   objects moved by game code put their bodies and colliders there → Bullet steps → bodies write
//   their poses back to their objects → contact-begin and trigger enter/exit reports go to the
//   components of the objects involved (on the main thread, inside the fixed step).
//
// Layers: every collider is on its object's layer (0..31, read when it is enabled); two layers
// collide unless `ignoreLayerCollision` says otherwise. Ray casts take a mask of layers.
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <unordered_set>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/collision.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"

class btBroadphaseInterface;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btCollisionObject;
class btConstraintSolver;
class btDiscreteDynamicsWorld;
class btDynamicsWorld;
struct btOverlapFilterCallback;

namespace engine {

class Collider;
class RaycastVehicle;
class Rigidbody;

class PhysicsWorld : public TransformWatcher {
public:
    // Ray casts "without a length limit" reach this far.
    static constexpr float kUnlimited = 100000.0f;
    // Solid colliders closer than this count as touching (contact-begin reports).
    static constexpr float kContactDistance = 0.01f;

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The running engine's world.
    static PhysicsWorld& current();

    // One fixed step of `seconds` of game time.
    void step(float seconds);

    glm::vec3 gravity() const { return gravity_; }
    void setGravity(const glm::vec3& g);
    // Sub-steps per fixed step: 1, 2, 4 or 8 (whole fractions keep Bullet's clock exact).
    int subSteps() const { return subSteps_; }
    void setSubSteps(int n);

    void ignoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool layersCollide(int layerA, int layerB) const;

    // The nearest collider hit along the ray within `maxDistance` (none when `direction` is zero).
    bool raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit* hit = nullptr,
                 float maxDistance = kUnlimited, int layerMask = ~0, QueryTriggers triggers = QueryTriggers::Ignore);
    // Every collider hit, nearest first.
    std::vector<RaycastHit> raycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = kUnlimited,
                                       int layerMask = ~0, QueryTriggers triggers = QueryTriggers::Ignore);

    // Starts Bullet's world afresh when nothing is left in it (between scenes): what a scene does
    // then depends on that scene alone, not on the scenes before it (Bullet's broadphase keeps the
    // shape of its tree and its proxy numbers, which decide the order contacts are solved in).
    // Gravity, sub-steps and layer rules stay. False, changing nothing, while anything is in it.
    bool renewIfEmpty();

    // Bullet's own world, for benchmarks and engine parts built on it.
    btDiscreteDynamicsWorld& bullet() { return *world_; }
    size_t bodyCount() const { return bodies_.size(); }
    size_t colliderCount() const { return colliders_.size(); }

    // Registration by the components themselves.
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    void addBody(Rigidbody& body);
    void removeBody(Rigidbody& body);
    void addVehicle(RaycastVehicle& vehicle);
    void removeVehicle(RaycastVehicle& vehicle);
    // Brings Bullet up to date with objects moved or changed by game code (also before queries):
    // bodies, and the static colliders and triggers whose transforms told it they moved.
    void syncFromObjects();
    // From the transforms of static colliders and triggers.
    void transformChanged(Transform& transform) override;

    // Internal: the collider a Bullet object (and compound child) stands for.
    static Collider* colliderOf(const btCollisionObject* object, int childIndex);

private:
    struct PairKey {
        const Collider* a;
        const Collider* b;
        bool operator==(const PairKey&) const = default;
    };
    struct PairHash {
        size_t operator()(const PairKey& k) const {
            return std::hash<const void*>()(k.a) * 31 + std::hash<const void*>()(k.b);
        }
    };
    struct Report {
        enum class Kind { CollisionEnter, TriggerEnter, TriggerExit } kind;
        Ref<Collider> a, b;
        std::vector<ContactPoint> contacts;  // normals from b towards a
        glm::vec3 velocityA{0}, velocityB{0};
    };

    void createBullet();
    static void preTick(btDynamicsWorld* world, float timeStep);
    static void postTick(btDynamicsWorld* world, float timeStep);
    void placeNewCollider(Collider& collider);
    void placeStandalone(Collider& collider);
    void removeStandalone(Collider& collider);
    // Wakes the resting bodies within a sleeping object's bounds, so they meet it (or leave it).
    void wakeBodiesIn(const btCollisionObject& still);
    void collectPairs();
    void forgetPairs(const Collider& collider);
    void deliverReports();
    int groupOf(int layer) const;
    int maskOf(int layer) const;

    glm::vec3 gravity_{0, -9.81f, 0};
    int subSteps_ = 2;
    std::array<std::uint32_t, 32> layerMasks_;

    std::unique_ptr<btCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::unique_ptr<btConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;

    std::vector<Collider*> colliders_;  // every enabled collider
    std::vector<Collider*> pending_;    // enabled since the last step, not placed yet
    std::vector<Collider*> moved_;      // static colliders and triggers whose object moved since the last sync
    std::vector<Rigidbody*> bodies_;    // every body in the world
    std::vector<RaycastVehicle*> vehicles_;
    std::unordered_set<PairKey, PairHash> touching_, touchingBefore_;
    std::vector<Report> reports_;
    bool stepping_ = false;
};

}  // namespace engine
