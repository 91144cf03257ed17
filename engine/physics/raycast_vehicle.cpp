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

// Suspension rays: solid colliders of the chosen layers only, never triggers or the car itself.
// Bullet casts the wheels' rays in wheel order, once per sub-step, so the hits are kept per wheel.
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
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                return o != chassis && o->hasContactResponse() && (proxy->m_collisionFilterGroup & layerMask) != 0;
            }
        } ray(from, to, &chassis_, layerMask_);
        world_.rayTest(from, to, ray);
        const btCollisionObject* hit = ray.hasHit() ? ray.m_collisionObject : nullptr;
        if (!ground_.empty()) {
            ground_[next_] = hit;
            next_ = (next_ + 1) % ground_.size();
        }
        if (!hit) return nullptr;
        result.m_hitPointInWorld = ray.m_hitPointWorld;
        result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
        result.m_distFraction = ray.m_closestHitFraction;
        return const_cast<btCollisionObject*>(hit);
    }

    const btCollisionObject* ground(int wheel) const { return ground_[static_cast<size_t>(wheel)]; }

private:
    btDynamicsWorld& world_;
    const btCollisionObject& chassis_;
    int layerMask_;
    std::vector<const btCollisionObject*> ground_;
    size_t next_ = 0;
};

}  // namespace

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
    built_ = wheels;
    btRigidBody* chassis = body_->bulletBody();
    body_->setNeverSleeps(true);
    raycaster_ = std::make_unique<WheelRays>(world.bullet(), *chassis, layerMask, wheelCount());
    btRaycastVehicle::btVehicleTuning tuning;
    vehicle_ = std::make_unique<btRaycastVehicle>(tuning, chassis, raycaster_.get());
    // Our axes: +X right, +Y up, +Z forward.
    vehicle_->setCoordinateSystem(0, 1, 2);
    for (const WheelSettings& w : wheels) {
        btWheelInfo& info = vehicle_->addWheel(bt::vec(w.mountPoint - body_->centerOfMass()), btVector3(0, -1, 0),
                                               btVector3(-1, 0, 0), w.suspensionRestLength, w.radius, tuning, w.front);
        info.m_suspensionStiffness = w.suspensionStiffness;
        info.m_wheelsDampingCompression = w.dampingCompression;
        info.m_wheelsDampingRelaxation = w.dampingRelaxation;
        info.m_maxSuspensionTravelCm = w.suspensionTravel * 100;
        info.m_maxSuspensionForce = w.maxSuspensionForce;
        info.m_frictionSlip = w.frictionSlip;
        info.m_rollInfluence = w.rollInfluence;
    }
    brakeForces_.assign(wheels.size(), 0);
}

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
bool valid(const std::unique_ptr<btRaycastVehicle>& v, int wheel) { return v && wheel >= 0 && wheel < v->getNumWheels(); }
}  // namespace

void RaycastVehicle::setSteering(int wheel, float radians) {
    if (valid(vehicle_, wheel)) vehicle_->setSteeringValue(radians, wheel);
}

void RaycastVehicle::setDriveForce(int wheel, float newtons) {
    if (valid(vehicle_, wheel)) vehicle_->applyEngineForce(newtons, wheel);
}

void RaycastVehicle::setBrakeForce(int wheel, float newtons) {
    if (valid(vehicle_, wheel)) brakeForces_[static_cast<size_t>(wheel)] = std::max(newtons, 0.0f);
}

void RaycastVehicle::setFrictionSlip(int wheel, float grip) {
    if (valid(vehicle_, wheel)) vehicle_->getWheelInfo(wheel).m_frictionSlip = std::max(grip, 0.0f);
}

float RaycastVehicle::steering(int wheel) const { return valid(vehicle_, wheel) ? vehicle_->getSteeringValue(wheel) : 0; }

WheelState RaycastVehicle::wheelState(int wheel) const {
    WheelState s;
    if (!valid(vehicle_, wheel) || !body_) return s;
    const btWheelInfo& info = vehicle_->getWheelInfo(wheel);
    const WheelSettings& settings = built_[static_cast<size_t>(wheel)];
    s.grounded = inWorld_ && info.m_raycastInfo.m_isInContact;
    s.contactPoint = bt::vec(info.m_raycastInfo.m_contactPointWS);
    s.contactNormal = bt::vec(info.m_raycastInfo.m_contactNormalWS);
    if (s.grounded) s.ground = PhysicsWorld::colliderOf(static_cast<const WheelRays&>(*raycaster_).ground(wheel), -1);
    s.suspensionLength = inWorld_ ? info.m_raycastInfo.m_suspensionLength : settings.suspensionRestLength;
    s.suspensionForce = s.grounded ? info.m_wheelsSuspensionForce : 0;
    s.skid = s.grounded ? 1 - info.m_skidInfo : 0;
    s.spinAngle = info.m_rotation;
    const Transform& t = body_->transform();
    const glm::quat bodyRotation = t.rotation();
    s.position = t.transformPoint(settings.mountPoint) + bodyRotation * glm::vec3(0, -s.suspensionLength, 0);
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
    return glm::dot(body_->velocity(), body_->transform().forward());
}

}  // namespace engine
