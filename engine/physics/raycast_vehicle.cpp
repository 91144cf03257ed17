// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "engine/physics/raycast_vehicle.h"

#include <algorithm>

#include "engine/physics/bullet_glue.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/console.h"
#include "engine/scene/game_object.h"

namespace engine {

namespace {

// Where a ray from `from` to `to` first enters a box of the given half extents centred on its own
// frame, as a fraction of the way, with the face's normal; nothing when it misses or starts inside.
bool rayEntersBox(const btTransform& box, const btVector3& halfExtents, const btVector3& from, const btVector3& to,
                  btScalar& fraction, btVector3& normal) {
    // The ray is taken into the box's own frame, where each pair of faces is a slab between -h and
    // +h along one axis. With h = 1, a ray from y = 3 to y = -1 gives way = -4 and crossings at 1
    // and 0.5; swapped, it enters at 0.5, which is y = 1, the top face.
    const btVector3 start = box.invXform(from);
    const btVector3 way = box.getBasis().transpose() * (to - from);
    btScalar enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT;
    int enterAxis = -1;
    for (int axis = 0; axis < 3; ++axis) {
        const btScalar h = halfExtents[axis];
        // A ray parallel to this slab has no crossing to divide for: outside the slab it misses
        // the box, inside it the other axes decide.
        if (btFabs(way[axis]) < SIMD_EPSILON) {
            if (btFabs(start[axis]) > h) return false;
            continue;
        }
        btScalar in = (-h - start[axis]) / way[axis], out = (h - start[axis]) / way[axis];
        if (in > out) std::swap(in, out);
        // The ray is inside the box once it has entered every slab, so the latest entry counts and
        // its axis names the face that was hit.
        if (in > enter) {
            enter = in;
            enterAxis = axis;
        }
        leave = std::min(leave, out);
        // Leaving one slab before entering another means the ray passes beside the box.
        if (enter > leave) return false;
    }
    // No axis is set when a ray of no length starts within all slabs. A negative entry means the
    // start is inside the box or past it, and above 1 the box lies beyond the ray's end.
    if (enterAxis < 0 || enter < 0 || enter > 1) return false;
    btVector3 local(0, 0, 0);
    // The face that was hit looks back against the ray: travelling towards -Y it is the +Y face.
    local[enterAxis] = way[enterAxis] > 0 ? -1 : 1;
    normal = box.getBasis() * local;
    fraction = enter;
    return true;
}

// Suspension rays: solid colliders of the chosen layers only, never triggers or the car itself.
// Bullet casts the wheels' rays in wheel order, once per sub-step, so the hits are kept per wheel.
// Level ground is built of boxes, and a general convex cast against each box the ray passes near
// was most of a physics step; boxes are met with the exact slab test, other shapes as Bullet does.
class WheelRays : public btVehicleRaycaster {
public:
    WheelRays(btDynamicsWorld& world, const btCollisionObject& chassis, int layerMask, int wheels)
        : world_(world), chassis_(chassis), layerMask_(layerMask), ground_(static_cast<size_t>(wheels), nullptr) {}

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        struct Ray : btCollisionWorld::ClosestRayResultCallback {
            const btCollisionObject* chassis;
            int layerMask;
            Ray(const btVector3& a, const btVector3& b, const btCollisionObject* c, int mask)
                : ClosestRayResultCallback(a, b), chassis(c), layerMask(mask) {}
            // This replaces the base class's own group and mask test, so the collider's group is
            // checked against layerMask alone. Triggers drop out because they have no contact
            // response.
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                return o != chassis && o->hasContactResponse() && (proxy->m_collisionFilterGroup & layerMask) != 0;
            }
        } ray(from, to, &chassis_, layerMask_);
        struct Candidates : btBroadphaseRayCallback {
            Ray& ray;
            btTransform fromPose, toPose;
            Candidates(Ray& r, const btVector3& from, const btVector3& to) : ray(r) {
                fromPose.setIdentity();
                fromPose.setOrigin(from);
                toPose.setIdentity();
                toPose.setOrigin(to);
                const btVector3 direction = (to - from).normalized();
                for (int i = 0; i < 3; ++i) {
                    // The inverse direction, signs and length are what the broadphase needs to
                    // test its bounding boxes against the ray. An axis without movement gets a
                    // huge number in place of a division by zero.
                    m_rayDirectionInverse[i] = direction[i] == 0 ? BT_LARGE_FLOAT : 1 / direction[i];
                    m_signs[i] = m_rayDirectionInverse[i] < 0;
                }
                m_lambda_max = direction.dot(to - from);
            }
            bool process(const btBroadphaseProxy* proxy) override {
                if (ray.m_closestHitFraction == 0) return false;
                auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
                if (!ray.needsCollision(object->getBroadphaseHandle())) return true;
                const btCollisionShape* shape = object->getCollisionShape();
                if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE) {
                    // Bullet reports its hits to the same callback, so m_closestHitFraction is
                    // shared between both kinds of test and the nearest hit wins in whatever order
                    // the candidates come.
                    btCollisionWorld::rayTestSingle(fromPose, toPose, object, shape, object->getWorldTransform(), ray);
                    return true;
                }
                btScalar fraction = 0;
                btVector3 normal;
                const auto* box = static_cast<const btBoxShape*>(shape);
                if (rayEntersBox(object->getWorldTransform(), box->getHalfExtentsWithMargin(), fromPose.getOrigin(),
                                 toPose.getOrigin(), fraction, normal) &&
                    fraction < ray.m_closestHitFraction) {
                    // The normal is already in world space, which the true in the next call tells
                    // Bullet.
                    btCollisionWorld::LocalRayResult hit(object, nullptr, normal, fraction);
                    ray.addSingleResult(hit, true);
                }
                return true;
            }
        } candidates(ray, from, to);
        world_.getBroadphase()->rayTest(from, to, candidates);
        const btCollisionObject* hit = ray.hasHit() ? ray.m_collisionObject : nullptr;
        if (!ground_.empty()) {
            // A miss is stored as null and still moves next_ on, or later hits would land on the
            // wrong wheel. With four wheels the fifth cast is wheel 0 of the next sub-step.
            ground_[next_] = hit;
            next_ = (next_ + 1) % ground_.size();
        }
        if (!hit) return nullptr;
        result.m_hitPointInWorld = ray.m_hitPointWorld;
        result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
        result.m_distFraction = ray.m_closestHitFraction;
        return const_cast<btCollisionObject*>(hit);
    }

    // The index is not checked here; wheelState checks it first.
    const btCollisionObject* ground(int wheel) const { return ground_[static_cast<size_t>(wheel)]; }

private:
    btDynamicsWorld& world_;
    const btCollisionObject& chassis_;
    int layerMask_;
    std::vector<const btCollisionObject*> ground_;
    size_t next_ = 0;
};

}  // namespace

// A copy takes the settings alone. It starts without a body or Bullet vehicle and builds its own
// when enabled.
RaycastVehicle::RaycastVehicle(const RaycastVehicle& other)
    : Cloneable(other), wheels(other.wheels), layerMask(other.layerMask) {}

RaycastVehicle::RaycastVehicle() { callsPerFrame_ = false; }
RaycastVehicle::~RaycastVehicle() = default;

void RaycastVehicle::onEnable() {
    body_ = gameObject().getComponent<Rigidbody>();
    if (!body_ || !body_->isActiveAndEnabled()) {
        Console::error("RaycastVehicle on '" + gameObject().name + "' needs an enabled Rigidbody on the same object");
        body_ = nullptr;
        return;
    }
    build();  // from the wheel settings as they are now
    PhysicsWorld::current().addVehicle(*this);
}

void RaycastVehicle::onDisable() {
    if (world_) world_->removeVehicle(*this);
}

void RaycastVehicle::onDestroy() {
    if (world_) world_->removeVehicle(*this);
}

void RaycastVehicle::build() {
    PhysicsWorld& world = PhysicsWorld::current();
    // This must come before the raycaster is made, because wheelCount() reads built_. Later edits
    // to wheels leave the running vehicle as it is until the next enable.
    built_ = wheels;
    btRigidBody* chassis = body_->bulletBody();
    // Forces from the wheels would not move a body that Bullet had put to sleep.
    body_->setNeverSleeps(true);
    // The vehicle keeps a bare pointer to this raycaster, so raycaster_ is declared before
    // vehicle_ and is destroyed after it.
    raycaster_ = std::make_unique<WheelRays>(world.bullet(), *chassis, layerMask, wheelCount());
    btRaycastVehicle::btVehicleTuning tuning;
    vehicle_ = std::make_unique<btRaycastVehicle>(tuning, chassis, raycaster_.get());
    // Our axes: +X right, +Y up, +Z forward.
    vehicle_->setCoordinateSystem(0, 1, 2);
    for (const WheelSettings& w : wheels) {
        // Bullet's body frame starts at the centre of mass: a mount at (0.8, 0.2, 1.3) with the
        // centre at (0, -0.3, 0) becomes (0.8, 0.5, 1.3).
        btWheelInfo& info = vehicle_->addWheel(bt::vec(w.mountPoint - body_->centerOfMass()), btVector3(0, -1, 0),
                                               btVector3(-1, 0, 0), w.suspensionRestLength, w.radius, tuning, w.front);
        info.m_suspensionStiffness = w.suspensionStiffness;
        info.m_wheelsDampingCompression = w.dampingCompression;
        info.m_wheelsDampingRelaxation = w.dampingRelaxation;
        // Bullet wants centimetres here: 0.25 m becomes 25.
        info.m_maxSuspensionTravelCm = w.suspensionTravel * 100;
        info.m_maxSuspensionForce = w.maxSuspensionForce;
        info.m_frictionSlip = w.frictionSlip;
        info.m_rollInfluence = w.rollInfluence;
    }
    brakeForces_.assign(wheels.size(), 0);
}

// Wheels are matched by index with built_, not with wheels, which game code may have resized
// since. A brake of 3000 N gives 30 N s in a sub-step of 0.01 s and 15 in one of 0.005 s, so
// braking over a fixed step does not depend on the number of sub-steps.
void RaycastVehicle::prepareStep(float subStep) {
    const glm::vec3 centre = body_->centerOfMass();
    for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
        btWheelInfo& info = vehicle_->getWheelInfo(i);
        info.m_chassisConnectionPointCS = bt::vec(built_[static_cast<size_t>(i)].mountPoint - centre);
        // Bullet takes the brake as the most impulse a wheel may resist with in one sub-step.
        info.m_brake = brakeForces_[static_cast<size_t>(i)] * subStep;
    }
}

namespace {
// Setters called before the vehicle is built, or with an index out of range, do nothing, and their
// values are not kept for later.
bool valid(const std::unique_ptr<btRaycastVehicle>& v, int wheel) { return v && wheel >= 0 && wheel < v->getNumWheels(); }
}  // namespace

void RaycastVehicle::setSteering(int wheel, float radians) {
    if (valid(vehicle_, wheel)) vehicle_->setSteeringValue(radians, wheel);
}

// Bullet holds the force until the next call, so coasting takes a call with 0.
void RaycastVehicle::setDriveForce(int wheel, float newtons) {
    if (valid(vehicle_, wheel)) vehicle_->applyEngineForce(newtons, wheel);
}

// The force is kept in newtons and reaches Bullet in prepareStep, once the sub-step's length is
// known.
void RaycastVehicle::setBrakeForce(int wheel, float newtons) {
    if (valid(vehicle_, wheel)) brakeForces_[static_cast<size_t>(wheel)] = std::max(newtons, 0.0f);
}

// This changes the wheel Bullet has, not the settings, so the next enable brings back the grip
// from wheels.
void RaycastVehicle::setFrictionSlip(int wheel, float grip) {
    if (valid(vehicle_, wheel)) vehicle_->getWheelInfo(wheel).m_frictionSlip = std::max(grip, 0.0f);
}

float RaycastVehicle::steering(int wheel) const { return valid(vehicle_, wheel) ? vehicle_->getSteeringValue(wheel) : 0; }

WheelState RaycastVehicle::wheelState(int wheel) const {
    WheelState s;
    if (!valid(vehicle_, wheel) || !body_) return s;
    const btWheelInfo& info = vehicle_->getWheelInfo(wheel);
    const WheelSettings& settings = built_[static_cast<size_t>(wheel)];
    // Contact data left in Bullet from the last step is stale outside the world, so the wheel then
    // counts as airborne and hangs at its rest length.
    s.grounded = inWorld_ && info.m_raycastInfo.m_isInContact;
    s.contactPoint = bt::vec(info.m_raycastInfo.m_contactPointWS);
    s.contactNormal = bt::vec(info.m_raycastInfo.m_contactNormalWS);
    // The cast holds because build() makes no other raycaster. castRay keeps the object without a
    // compound child, hence -1.
    if (s.grounded) s.ground = PhysicsWorld::colliderOf(static_cast<const WheelRays&>(*raycaster_).ground(wheel), -1);
    s.suspensionLength = inWorld_ ? info.m_raycastInfo.m_suspensionLength : settings.suspensionRestLength;
    s.suspensionForce = s.grounded ? info.m_wheelsSuspensionForce : 0;
    // Bullet counts the other way, with 1 for full grip: a skid info of 0.3 gives a skid of 0.7.
    s.skid = s.grounded ? 1 - info.m_skidInfo : 0;
    s.spinAngle = info.m_rotation;
    const Transform& t = body_->transform();
    const glm::quat bodyRotation = t.rotation();
    // The suspension length is turned with the body but not scaled with the object. Unrotated at
    // the origin, a mount at (0.8, 0.2, 1.3) and a length of 0.25 put the wheel centre at (0.8,
    // -0.05, 1.3).
    s.position = t.transformPoint(settings.mountPoint) + bodyRotation * glm::vec3(0, -s.suspensionLength, 0);
    // Read from the right: the wheel spins about its axle, is then steered, then follows the body.
    // Swapping spin and steering would make the steering axis roll with the wheel.
    s.rotation = bodyRotation * glm::angleAxis(info.m_steering, glm::vec3(0, 1, 0)) *
                 glm::angleAxis(info.m_rotation, glm::vec3(1, 0, 0));
    return s;
}

int RaycastVehicle::groundedWheels() const {
    if (!vehicle_ || !inWorld_) return 0;
    int n = 0;
    for (int i = 0; i < vehicle_->getNumWheels(); ++i)
        if (vehicle_->getWheelInfo(i).m_raycastInfo.m_isInContact) ++n;
    return n;
}

float RaycastVehicle::forwardSpeed() const {
    if (!body_) return 0;
    // Sideways sliding adds nothing: velocity (3, 0, 4) with forward (0, 0, 1) gives 4.
    return glm::dot(body_->velocity(), body_->transform().forward());
}

}  // namespace engine
