// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "engine/physics/rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/bullet_glue.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/game_object.h"

namespace engine {

namespace {
// Our drag is a rate of exponential decay; Bullet's damping is the fraction lost per second.
float bulletDamping(float rate) { return std::clamp(1.0f - std::exp(-std::max(rate, 0.0f)), 0.0f, 1.0f); }
// A pure translation. Multiplied on the right of a pose it moves along that pose's own axes, which
// is how the centre of mass and the collider centres are applied below.
btTransform offset(const glm::vec3& v) { return btTransform(btQuaternion::getIdentity(), bt::vec(v)); }
}  // namespace

// Copies the settings only. The Bullet body, the compound, the collider list and the world pointer
// keep their defaults, so a copy builds a body of its own in awake.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Cloneable(other),
      mass_(other.mass_),
      drag_(other.drag_),
      angularDrag_(other.angularDrag_),
      useGravity_(other.useGravity_),
      kinematic_(other.kinematic_),
      freeze_(other.freeze_),
      keepAwake_(other.keepAwake_),
      centerOfMass_(other.centerOfMass_) {}

Rigidbody::Rigidbody() { callsPerFrame_ = false; }
Rigidbody::~Rigidbody() = default;

void Rigidbody::awake() { ensureBody(); }
void Rigidbody::onEnable() { PhysicsWorld::current().addBody(*this); }
void Rigidbody::onDisable() {
    if (world_) world_->removeBody(*this);
}
void Rigidbody::onDestroy() {
    if (world_) world_->removeBody(*this);
}

// Does nothing once the body exists. The body keeps a raw pointer to the compound, so the compound
// is made first; it is also declared before body_, so it is destroyed after it.
void Rigidbody::ensureBody() {
    if (body_) return;
    compound_ = std::make_unique<btCompoundShape>(true, 0);
    // Mass 0 is how Bullet marks a body that forces do not move. There is no motion state:
    // placeAtObject and writeObjectPose carry the pose across by hand.
    btRigidBody::btRigidBodyConstructionInfo info(kinematic_ ? 0 : mass_, nullptr, compound_.get());
    body_ = std::make_unique<btRigidBody>(info);
    body_->setUserPointer(this);
    body_->setUserIndex(bt::kBody);
    applyMassProperties();
}

// Only marks the shape as out of date, so several colliders can be attached for the price of one
// rebuild; detach rebuilds at once.
void Rigidbody::attach(Collider& collider) {
    collider.body_ = this;
    colliders_.push_back(&collider);
    shapeDirty_ = true;
}

void Rigidbody::detach(Collider& collider) {
    collider.body_ = nullptr;
    std::erase(colliders_, &collider);
    rebuildShape();  // the compound must not keep the collider's shape, which is about to go
}

// Builds the compound anew from colliders_, with each child placed relative to the centre of mass,
// because Bullet takes a body's origin to be its centre of mass.
void Rigidbody::rebuildShape() {
    if (!compound_) return;
    // Bullet fills a removed child's slot with the last child, so going from the end never skips
    // one.
    for (int i = compound_->getNumChildShapes() - 1; i >= 0; --i) compound_->removeChildShapeByIndex(i);
    const Transform& t = transform();
    // World space to body space. Without rotation, an object at x = 10 with its centre of mass at
    // x = 1 has its body frame at 11, so a collider centred at x = 12 becomes a child at 1.
    const btTransform toBody = (bt::pose(t.position(), t.rotation()) * offset(centerOfMass_)).inverse();
    for (Collider* c : colliders_) {
        const Transform& ct = c->transform();
        // The pose holds only position and rotation, so the collider's centre has to be scaled
        // here.
        const btTransform at = bt::pose(ct.position(), ct.rotation()) * offset(c->center * ct.lossyScale());
        compound_->addChildShape(toBody * at, c->shape_.get());
    }
    shapeDirty_ = false;
    // Comes after the children are added, since the inertia is computed from them.
    applyMassProperties();
    // In the world, Bullet still holds the old bounds, and its cached pairs hold contact data made
    // for the old children; both are renewed here.
    if (inWorld_) {
        world_->bullet().updateSingleAabb(body_.get());
        if (auto* proxy = body_->getBroadphaseHandle())
            world_->bullet().getPairCache()->cleanProxyFromPairs(proxy, world_->bullet().getDispatcher());
    }
}

// Brings the Bullet body in line with all the settings at once. Setters store their value and call
// this; before the body exists it returns, and ensureBody applies the stored values later.
void Rigidbody::applyMassProperties() {
    if (!body_) return;
    int flags = body_->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (kinematic_) {
        body_->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        body_->setMassProps(0, btVector3(0, 0, 0));
        // Game code may move a kinematic body at any moment, so it must not fall asleep.
        body_->setActivationState(DISABLE_DEACTIVATION);
    } else {
        body_->setCollisionFlags(flags);
        btVector3 inertia(1, 1, 1);
        // Without children there is nothing to compute from, so the fallback is 2/5 of mass times
        // radius squared: 10 kg at 0.5 m gives 1 on each axis.
        if (compound_->getNumChildShapes() > 0) compound_->calculateLocalInertia(mass_, inertia);
        else inertia *= mass_ * 0.4f * 0.25f;  // a ball of half a metre until it has a shape
        body_->setMassProps(mass_, inertia);
        // An inverse inertia of 0 acts as infinite inertia: neither torques nor contacts can turn
        // the body about that axis. setMassProps overwrites these values, so the freeze has to
        // follow it.
        btVector3 inverse = body_->getInvInertiaDiagLocal();
        if (freeze_ & FreezeRotationX) inverse.setX(0);
        if (freeze_ & FreezeRotationY) inverse.setY(0);
        if (freeze_ & FreezeRotationZ) inverse.setZ(0);
        body_->setInvInertiaDiagLocal(inverse);
        // Gyroscopic terms divide by the inertia, which frozen axes no longer have.
        int bodyFlags = body_->getFlags();
        if (freeze_ != FreezeNone) bodyFlags &= ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
        else bodyFlags |= BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
        // Without the disable flag, Bullet gives the body the world's gravity when it is added,
        // undoing the zero gravity set below.
        body_->setFlags(useGravity_ ? bodyFlags & ~BT_DISABLE_WORLD_GRAVITY : bodyFlags | BT_DISABLE_WORLD_GRAVITY);
        // Bullet's plain setActivationState cannot leave DISABLE_DEACTIVATION, hence the forced
        // calls. Only that state is reset, so changing a setting does not by itself wake a
        // sleeping body.
        if (keepAwake_) body_->forceActivationState(DISABLE_DEACTIVATION);
        else if (body_->getActivationState() == DISABLE_DEACTIVATION) body_->forceActivationState(ACTIVE_TAG);
    }
    const glm::vec3 g = useGravity_ && world_ ? world_->gravity() : glm::vec3(0);
    // Bullet stores gravity as a force, using the current mass, so this follows setMassProps.
    body_->setGravity(bt::vec(g));
    body_->setDamping(bulletDamping(drag_), bulletDamping(angularDrag_));
    // Derives the world-space inverse inertia from the local one, so it has to come after the
    // frozen axes are zeroed.
    body_->updateInertiaTensor();
}

// Frozen axes stop new spin but leave the spin a body already has. This turns the spin into the
// body's axes (the transpose of a rotation is its inverse), clears the frozen parts and turns it
// back. body_ must exist.
void Rigidbody::applyFreezeToVelocity() {
    const btMatrix3x3& basis = body_->getWorldTransform().getBasis();
    btVector3 local = basis.transpose() * body_->getAngularVelocity();
    if (freeze_ & FreezeRotationX) local.setX(0);
    if (freeze_ & FreezeRotationY) local.setY(0);
    if (freeze_ & FreezeRotationZ) local.setZ(0);
    body_->setAngularVelocity(basis * local);
}

void Rigidbody::placeAtObject() {
    const Transform& t = transform();
    const btTransform frame = bt::pose(t.position(), t.rotation()) * offset(centerOfMass_);
    body_->setWorldTransform(frame);
    // A kinematic body keeps where it was, so Bullet can tell the velocity it moved at.
    if (!kinematic_ || !inWorld_) body_->setInterpolationWorldTransform(frame);
    // A sleeping body would otherwise stay asleep at its new place, even in mid-air.
    body_->activate(true);
    t.localToWorld();
    writtenVersion_ = t.poseVersion();
}

// The reverse of placeAtObject: steps back from the centre of mass to the object's origin. A body
// at x = 11 with its centre of mass at x = 1 and no rotation puts the object at 10. A sleeping
// body has not moved, so its object is left alone.
void Rigidbody::writeObjectPose() {
    if (!body_->isActive()) return;
    const btTransform objectPose = body_->getWorldTransform() * offset(-centerOfMass_);
    Transform& t = transform();
    t.setPosition(bt::vec(objectPose.getOrigin()));
    t.setRotation(bt::quat(objectPose.getRotation()));
    t.localToWorld();
    // Read after both setters, so that the stored version covers the writes made here.
    writtenVersion_ = t.poseVersion();
}

// --- settings ---------------------------------------------------------------------------------

void Rigidbody::setMass(float kilograms) {
    // Kept above zero because Bullet would take a mass of 0 for a static body.
    mass_ = std::max(kilograms, 1e-4f);
    applyMassProperties();
}

void Rigidbody::setDrag(float linear, float angular) {
    drag_ = std::max(linear, 0.0f);
    angularDrag_ = std::max(angular, 0.0f);
    applyMassProperties();
}

void Rigidbody::setUseGravity(bool use) {
    useGravity_ = use;
    applyMassProperties();
}

void Rigidbody::setKinematic(bool kinematic) {
    if (kinematic == kinematic_) return;
    kinematic_ = kinematic;
    if (!body_) return;
    if (inWorld_) {
        // Bullet sorts bodies into moving and still ones when they are added.
        const int group = body_->getBroadphaseHandle()->m_collisionFilterGroup;
        const int mask = body_->getBroadphaseHandle()->m_collisionFilterMask;
        world_->bullet().removeRigidBody(body_.get());
        applyMassProperties();
        if (!kinematic_) body_->forceActivationState(ACTIVE_TAG);
        world_->bullet().addRigidBody(body_.get(), group, mask);
        // The body starts from rest in either direction of the switch.
        body_->setLinearVelocity(btVector3(0, 0, 0));
        body_->setAngularVelocity(btVector3(0, 0, 0));
    } else {
        applyMassProperties();
    }
}

// Moves the body's origin without moving its shapes in the world: children shift one way and the
// frame the other. With the centre going from x = 0 to 0.5, a child at 2 is stored at 1.5.
void Rigidbody::setCenterOfMass(const glm::vec3& local) {
    const glm::vec3 shift = local - centerOfMass_;
    if (shift == glm::vec3(0)) return;
    centerOfMass_ = local;
    if (!body_) return;
    for (int i = 0; i < compound_->getNumChildShapes(); ++i) {
        btTransform child = compound_->getChildTransform(i);
        child.setOrigin(child.getOrigin() - bt::vec(shift));
        // The false puts off the bounds, which are computed once after the loop.
        compound_->updateChildTransform(i, child, false);
    }
    compound_->recalculateLocalAabb();
    btTransform frame = body_->getWorldTransform();
    // The shift is in body axes, while velocity and position are in world axes. For a spin of 2
    // about z and a shift of 1 along x, the new centre moves 2 faster along y.
    const btVector3 worldShift = frame.getBasis() * bt::vec(shift);
    // The new centre moves with the body: its velocity includes the spin about the old one.
    body_->setLinearVelocity(body_->getLinearVelocity() + body_->getAngularVelocity().cross(worldShift));
    frame.setOrigin(frame.getOrigin() + worldShift);
    body_->setWorldTransform(frame);
    // Moved along with the frame, or a kinematic body would seem to have travelled by the shift.
    body_->setInterpolationWorldTransform(frame);
    if (inWorld_) world_->bullet().updateSingleAabb(body_.get());
}

// Outside the world the body's frame may be stale, so the object's transform answers instead.
glm::vec3 Rigidbody::worldCenterOfMass() const {
    if (body_ && inWorld_) return bt::vec(body_->getCenterOfMassPosition());
    return transform().transformPoint(centerOfMass_);
}

void Rigidbody::setRotationFreeze(unsigned axes) {
    // Drops bits that name no axis: 9 becomes 1, FreezeRotationX.
    freeze_ = axes & FreezeRotationAll;
    if (!body_) return;
    applyMassProperties();
    if (freeze_ != FreezeNone) applyFreezeToVelocity();
}

// --- motion -----------------------------------------------------------------------------------

glm::vec3 Rigidbody::velocity() const { return body_ && inWorld_ ? bt::vec(body_->getLinearVelocity()) : glm::vec3(0); }

void Rigidbody::setVelocity(const glm::vec3& v) {
    if (!body_ || kinematic_) return;
    body_->setLinearVelocity(bt::vec(v));
    body_->activate(true);
}

glm::vec3 Rigidbody::angularVelocity() const {
    return body_ && inWorld_ ? bt::vec(body_->getAngularVelocity()) : glm::vec3(0);
}

void Rigidbody::setAngularVelocity(const glm::vec3& w) {
    if (!body_ || kinematic_) return;
    body_->setAngularVelocity(bt::vec(w));
    if (freeze_ != FreezeNone) applyFreezeToVelocity();
    body_->activate(true);
}

// Despite its name, the Bullet call takes an offset from the centre of mass in world axes, and
// adds the spin's share to the linear velocity.
glm::vec3 Rigidbody::pointVelocity(const glm::vec3& worldPoint) const {
    if (!body_ || !inWorld_) return glm::vec3(0);
    return bt::vec(body_->getVelocityInLocalPoint(bt::vec(worldPoint) - body_->getCenterOfMassPosition()));
}

// Ignored for kinematic bodies and outside the world. For a mass of 2 and an input of 10, Force
// accelerates by 5 and Acceleration by 10, while Impulse adds 5 to the velocity and VelocityChange
// adds 10.
void Rigidbody::addForce(const glm::vec3& force, ForceMode mode) {
    if (!body_ || !inWorld_ || kinematic_) return;
    body_->activate(true);
    switch (mode) {
        case ForceMode::Force: body_->applyCentralForce(bt::vec(force)); break;
        case ForceMode::Acceleration: body_->applyCentralForce(bt::vec(force * mass_)); break;
        case ForceMode::Impulse: body_->applyCentralImpulse(bt::vec(force)); break;
        case ForceMode::VelocityChange: body_->setLinearVelocity(body_->getLinearVelocity() + bt::vec(force)); break;
    }
}

void Rigidbody::addRelativeForce(const glm::vec3& localForce, ForceMode mode) {
    addForce(transform().rotation() * localForce, mode);
}

void Rigidbody::addForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode) {
    if (!body_ || !inWorld_ || kinematic_) return;
    body_->activate(true);
    // From the centre of mass, in world axes; a force with a non-zero arm can also turn the body.
    const btVector3 arm = bt::vec(worldPoint) - body_->getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force: body_->applyForce(bt::vec(force), arm); break;
        case ForceMode::Acceleration: body_->applyForce(bt::vec(force * mass_), arm); break;
        case ForceMode::Impulse: body_->applyImpulse(bt::vec(force), arm); break;
        case ForceMode::VelocityChange: body_->applyImpulse(bt::vec(force * mass_), arm); break;
    }
}

void Rigidbody::addTorque(const glm::vec3& torque, ForceMode mode) {
    if (!body_ || !inWorld_ || kinematic_) return;
    body_->activate(true);
    // For the mass-free modes: the torque that gives this angular acceleration (frozen axes get none).
    auto throughInertia = [&](const glm::vec3& angular) {
        // Works in body axes, where the inertia is diagonal: an inverse inertia of 0.5 and a
        // wanted change of 3 need a torque of 6. The test for zero avoids dividing by a frozen
        // axis.
        const btMatrix3x3& basis = body_->getWorldTransform().getBasis();
        const btVector3 local = basis.transpose() * bt::vec(angular);
        const btVector3 inverse = body_->getInvInertiaDiagLocal();
        const btVector3 scaled(inverse.x() > 0 ? local.x() / inverse.x() : 0, inverse.y() > 0 ? local.y() / inverse.y() : 0,
                               inverse.z() > 0 ? local.z() / inverse.z() : 0);
        return basis * scaled;
    };
    switch (mode) {
        case ForceMode::Force: body_->applyTorque(bt::vec(torque)); break;
        case ForceMode::Acceleration: body_->applyTorque(throughInertia(torque)); break;
        case ForceMode::Impulse: body_->applyTorqueImpulse(bt::vec(torque)); break;
        case ForceMode::VelocityChange: body_->applyTorqueImpulse(throughInertia(torque)); break;
    }
}

void Rigidbody::addRelativeTorque(const glm::vec3& localTorque, ForceMode mode) {
    addTorque(transform().rotation() * localTorque, mode);
}

void Rigidbody::movePosition(const glm::vec3& position) { transform().setPosition(position); }
void Rigidbody::moveRotation(const glm::quat& rotation) { transform().setRotation(rotation); }

// Clearing this does not let a kinematic body sleep, since applyMassProperties keeps those awake
// regardless.
void Rigidbody::setNeverSleeps(bool never) {
    keepAwake_ = never;
    applyMassProperties();
}

// False outside the world, where the body is not simulated at all.
bool Rigidbody::isSleeping() const { return body_ && inWorld_ && !body_->isActive(); }
void Rigidbody::wakeUp() {
    if (body_) body_->activate(true);
}

}  // namespace engine
