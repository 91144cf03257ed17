// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/physics/bullet_glue.h"
#include "engine/physics/collider.h"
#include "engine/physics/raycast_vehicle.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/console.h"
#include "engine/scene/game_object.h"

namespace engine {

// Runs the rigid-body world on top of Bullet: it keeps Bullet objects in line with scene objects,
// steps them, and reports contacts to components. Before a step or a ray cast, pending colliders
// are placed and moved objects carried over to Bullet. Each sub-step then gathers touching pairs,
// and once stepping ends the body poses are written back and the reports delivered, so game code
// isn't called in the middle of Bullet's step. The world is made at first use and hooked into the
// engine's physics step.
PhysicsWorld& Engine::physics() {
    if (!physics_) {
        physics_ = std::make_shared<PhysicsWorld>();
        // The callback holds a plain pointer, so it must not be called once physics_ has been
        // released.
        setPhysicsStep([world = physics_.get()](float seconds) { world->step(seconds); });
    }
    return *physics_;
}

namespace {

// Reads the flag given to the Bullet object when it was created, not Collider::isTrigger, so a
// later change of that field doesn't show here until the object is made anew.
bool isTrigger(const btCollisionObject* o) { return !o->hasContactResponse(); }

// Decides which pairs Bullet looks at: layers that collide, and only pairs where something moves by
// physics (two static pieces of a level never need a contact test; neither do two triggers).
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        const bool triggerA = isTrigger(a), triggerB = isTrigger(b);
        if (triggerA && triggerB) return false;
        // Two solids need at least one dynamic body between them: a kinematic platform and a
        // static wall are skipped, a falling crate and either of them are not.
        if (!triggerA && !triggerB) return !a->isStaticOrKinematicObject() || !b->isStaticOrKinematicObject();
        const btCollisionObject* trigger = triggerA ? a : b;
        const btCollisionObject* other = triggerA ? b : a;
        // A trigger moving with a body (flagged kinematic) also sees static colliders.
        return !other->isStaticObject() || trigger->isKinematicObject();
    }
};

// The filter every query applies: layers, triggers, and an object to look through.
struct QueryFilter {
    int layerMask = ~0;
    bool hitTriggers = false;
    const btCollisionObject* ignore = nullptr;

    // Tests the object's group against the query's own mask and leaves its collision mask alone,
    // so ignoreLayerCollision has no effect on queries. A layerMask of 8 sees layer 3 alone.
    bool accepts(const btBroadphaseProxy* proxy) const {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == ignore) return false;
        if (!hitTriggers && isTrigger(o)) return false;
        return (proxy->m_collisionFilterGroup & layerMask) != 0;
    }
};

// Bullet calls addSingleResult again whenever it finds a nearer hit, so the childIndex left at the
// end belongs to the same hit as the base class's point and normal.
struct ClosestRay : btCollisionWorld::ClosestRayResultCallback {
    QueryFilter filter;
    int childIndex = -1;
    ClosestRay(const btVector3& from, const btVector3& to, QueryFilter f)
        : ClosestRayResultCallback(from, to), filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.accepts(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        // For a body's compound shape Bullet reports the child's index as the "triangle index".
        childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }
};

struct AllRays : btCollisionWorld::AllHitsRayResultCallback {
    QueryFilter filter;
    btAlignedObjectArray<int> childIndices;
    AllRays(const btVector3& from, const btVector3& to, QueryFilter f) : AllHitsRayResultCallback(from, to), filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.accepts(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        // Pushed once per hit, in step with the arrays the base class fills, so index i means the
        // same hit in all of them.
        childIndices.push_back(r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
        return AllHitsRayResultCallback::addSingleResult(r, normalInWorld);
    }
};

// Stricter than Collider::attachedRigidbody: the body must also be in the Bullet world already. A
// collider placed before its body is added therefore starts as static, and addBody takes it over
// later.
Rigidbody* nearestBody(const Collider& collider) {
    for (const Transform* t = &collider.transform(); t; t = t->parent())
        if (auto* body = t->gameObject().getComponent<Rigidbody>(); body && body->isActiveAndEnabled() && body->bulletBody())
            if (body->bulletBody()->isInWorld()) return body;
    return nullptr;
}

// Delivery of a report to the components of one object.
void forEachListener(GameObject& object, const std::function<void(Component&)>& call) {
    // The list is copied so that a hook may add components without upsetting the loop. The enabled
    // state is asked right before each call, so a component switched off by an earlier hook is
    // passed over.
    std::vector<Component*> components;
    for (auto& c : object.components()) components.push_back(c.get());
    for (Component* c : components)
        if (c->isActiveAndEnabled()) call(*c);
}

}  // namespace

// Calls the protected physics hooks of components (a friend of Component).
class PhysicsEvents {
public:
    static void collisionEnter(Component& c, const Collision& collision) { c.onCollisionEnter(collision); }
    static void triggerEnter(Component& c, Collider& other) { c.onTriggerEnter(other); }
    static void triggerExit(Component& c, Collider& other) { c.onTriggerExit(other); }
};

GameObject& Collision::gameObject() const { return collider->gameObject(); }
Transform& Collision::transform() const { return collider->transform(); }
GameObject& RaycastHit::gameObject() const { return collider->gameObject(); }
Transform& RaycastHit::transform() const { return collider->transform(); }

PhysicsWorld::PhysicsWorld() {
    // All bits set: every layer collides with every other until ignoreLayerCollision says
    // otherwise.
    layerMasks_.fill(0xffffffffu);
    createBullet();
}

void PhysicsWorld::createBullet() {
    // Users go before what they use: the world holds plain pointers to the solver, broadphase and
    // dispatcher, so it has to be destroyed first when this runs again from renewIfEmpty.
    world_.reset();
    solver_.reset();
    filter_.reset();
    broadphase_.reset();
    dispatcher_.reset();
    configuration_.reset();
    // Bullet's default pools hold 4096 contact manifolds and pair algorithms, about 4 MB written
    // through at start: a level has a few dozen pairs at a time, and past the pool Bullet takes
    // memory from the heap as usual.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = 256;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    configuration_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
    dispatcher_ = std::make_unique<btCollisionDispatcher>(configuration_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    filter_ = std::make_unique<PairFilter>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       configuration_.get());
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    world_->setGravity(bt::vec(gravity_));
    // Static pieces are re-boxed only when game code moves them.
    world_->setForceUpdateAllAabbs(false);
    // The last argument picks the callback run before each sub-step (true) or after it (false).
    // `this` is stored as the world's user info, which is how the static callbacks find their way
    // back.
    world_->setInternalTickCallback(&PhysicsWorld::preTick, this, true);
    world_->setInternalTickCallback(&PhysicsWorld::postTick, this, false);
}

PhysicsWorld::~PhysicsWorld() {
    for (Collider* c : colliders_)
        if (c->transform().watcher() == this) c->transform().setWatcher(nullptr);
    // Normally empty by now (components leave as the world is torn down); don't leave Bullet with
    // objects it would touch on destruction.
    for (auto* v : vehicles_)
        if (v->inWorld_) world_->removeAction(v->vehicle_.get());
    // Goes from the back because removing an object shrinks the array being walked.
    for (int i = world_->getNumCollisionObjects() - 1; i >= 0; --i)
        world_->removeCollisionObject(world_->getCollisionObjectArray()[i]);
}

// Swaps in a fresh Bullet world when nothing is registered, and returns whether it did. It refuses
// during a step, when Bullet is still running inside the world that would be destroyed. Gravity
// and layer masks are kept, since createBullet reads gravity_ and leaves layerMasks_ alone.
bool PhysicsWorld::renewIfEmpty() {
    if (stepping_ || !colliders_.empty() || !bodies_.empty() || !vehicles_.empty() || world_->getNumCollisionObjects() > 0)
        return false;
    pending_.clear();
    touching_.clear();
    touchingBefore_.clear();
    reports_.clear();
    createBullet();
    return true;
}

PhysicsWorld& PhysicsWorld::current() { return Engine::current().physics(); }

void PhysicsWorld::setGravity(const glm::vec3& g) {
    gravity_ = g;
    world_->setGravity(bt::vec(g));
    // Bullet hands new gravity to active bodies and passes over sleeping ones, so each registered
    // body is refreshed here as well.
    for (Rigidbody* body : bodies_) body->applyMassProperties();
}

void PhysicsWorld::setSubSteps(int n) {
    // Dividing a float by a power of two is exact, so the sub-steps add up to the step and
    // Bullet's own count of them comes out whole. An invalid number leaves the old setting in
    // place.
    if (n != 1 && n != 2 && n != 4 && n != 8) {
        Console::error("Physics sub-steps must be 1, 2, 4 or 8, not " + std::to_string(n));
        return;
    }
    subSteps_ = n;
}

// Layer 3 becomes bit value 8. The & 31 keeps the shift in range, so layer 33 would share the bit
// of layer 1.
int PhysicsWorld::groupOf(int layer) const { return static_cast<int>(1u << (layer & 31)); }
int PhysicsWorld::maskOf(int layer) const { return static_cast<int>(layerMasks_[layer & 31]); }

void PhysicsWorld::ignoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Console::error("Layers are 0..31");
        return;
    }
    if (ignore) {
        // Both masks change together because PairFilter wants agreement from both sides. For
        // layers 2 and 5, bit 5 is cleared in mask 2 and bit 2 in mask 5.
        layerMasks_[a] &= ~(1u << b);
        layerMasks_[b] &= ~(1u << a);
    } else {
        layerMasks_[a] |= 1u << b;
        layerMasks_[b] |= 1u << a;
    }
    // Objects already in the world take the new masks.
    for (Rigidbody* body : bodies_)
        if (auto* proxy = body->bulletBody()->getBroadphaseHandle()) {
            proxy->m_collisionFilterMask = maskOf(body->gameObject().layer);
            world_->getPairCache()->cleanProxyFromPairs(proxy, dispatcher_.get());
        }
    for (Collider* c : colliders_)
        if (c->standalone_)
            if (auto* proxy = c->standalone_->getBroadphaseHandle()) {
                // placedLayer_ is the layer its group was set from; if the object has changed
                // layer since, the next sync puts it in again with the new group and mask.
                proxy->m_collisionFilterMask = maskOf(c->placedLayer_);
                world_->getPairCache()->cleanProxyFromPairs(proxy, dispatcher_.get());
            }
}

bool PhysicsWorld::layersCollide(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (layerMasks_[a] >> b) & 1u;
}

// --- registration -----------------------------------------------------------------------------

void PhysicsWorld::addCollider(Collider& c) {
    if (c.registered_) return;
    c.world_ = this;
    c.registered_ = true;
    colliders_.push_back(&c);
    // Placed at the next step or query, so fields set right after adding the component count.
    pending_.push_back(&c);
}

// Gives a waiting collider its shape, then joins it to the nearest body or places it on its own.
// When no shape can be used the collider stays registered with an empty shape_, and nothing tries
// again until it is disabled and enabled.
void PhysicsWorld::placeNewCollider(Collider& c) {
    c.shape_ = c.makeShape(glm::abs(c.transform().lossyScale()));
    if (!c.shape_) return;  // the collider said why
    // A trigger never joins a body's shape, since the no-response flag applies to a whole Bullet
    // object and would make the body itself pass through things.
    Rigidbody* body = c.isTrigger ? nullptr : nearestBody(c);
    if (body && !body->isKinematic() && c.shape_->isConcave()) {
        Console::error("Collider on '" + c.gameObject().name +
                       "': a triangle mesh can't move with a body; make it convex. It is left out");
        c.shape_.reset();
        return;
    }
    if (body) body->attach(c);
    else placeStandalone(c);
}

// Safe order matters here: the pairs are forgotten first, so leaving the world causes no trigger
// exit report, and shape_ is freed after the body and the standalone object that point to it have
// let go. A second call does nothing.
void PhysicsWorld::removeCollider(Collider& c) {
    if (!c.registered_) return;
    forgetPairs(c);
    if (c.body_) c.body_->detach(c);
    if (c.standalone_) removeStandalone(c);
    std::erase(colliders_, &c);
    std::erase(pending_, &c);
    c.shape_.reset();
    c.registered_ = false;
    c.world_ = nullptr;
}

// Creates the static or trigger object at first, and afterwards moves it to where the transform is
// now. Called from the sync, from body removal and for new colliders; shape_ must be set.
void PhysicsWorld::placeStandalone(Collider& c) {
    Transform& t = c.transform();
    const int layer = c.gameObject().layer;
    // Bullet fixes the group when an object is added, so a new layer means taking it out and
    // creating it again below.
    if (c.standalone_ && layer != c.placedLayer_) removeStandalone(c);
    if (!c.standalone_) {
        c.standalone_ = std::make_unique<btCollisionObject>();
        btCollisionObject& o = *c.standalone_;
        o.setCollisionShape(c.shape_.get());
        o.setUserPointer(&c);
        o.setUserIndex(bt::kStandaloneCollider);
        o.setFriction(c.friction);
        o.setRestitution(c.restitution);
        if (c.isTrigger) {
            // A trigger under a body moves with it; it then also meets static colliders. A still
            // trigger sleeps like the ground (a level has hundreds, and Bullet works out the bounds
            // of everything awake every step): awake bodies meet it, resting ones are woken below.
            const bool moves = c.attachedRigidbody() != nullptr;
            o.setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                (moves ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT));
            o.setActivationState(moves ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        } else {
            o.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            o.setActivationState(ISLAND_SLEEPING);
        }
        c.placedLayer_ = layer;
        // The scaled centre is applied inside the object's rotation: centre (0, 1, 0) at scale 2
        // puts the shape 2 units along the object's own up axis, whichever way that points.
        o.setWorldTransform(bt::pose(t.position(), t.rotation()) * btTransform(btQuaternion::getIdentity(), bt::vec(c.center * t.lossyScale())));
        world_->addCollisionObject(&o, groupOf(layer), maskOf(layer));
        t.setWatcher(this);  // from now on a move of it (or of a parent) files it for the next sync
        if (c.isTrigger && !o.isActive()) wakeBodiesIn(o);
    } else if (!(c.turnsInPlace() && t.position() == c.placedPosition_)) {
        // (A spinning coin's ball fills the same space: only a move re-places it.)
        btCollisionObject& o = *c.standalone_;
        if (c.isTrigger && !o.isActive()) wakeBodiesIn(o);  // what it leaves
        o.setWorldTransform(bt::pose(t.position(), t.rotation()) *
                            btTransform(btQuaternion::getIdentity(), bt::vec(c.center * t.lossyScale())));
        world_->updateSingleAabb(&o);
        if (c.isTrigger && !o.isActive()) wakeBodiesIn(o);  // what it comes to
    }
    // Noted even when the move was skipped, so that a ball that merely turned isn't seen as
    // changed again at the next sync.
    c.placedPosition_ = t.position();
    c.placedVersion_ = t.poseVersion();
}

void PhysicsWorld::wakeBodiesIn(const btCollisionObject& still) {
    struct Waker : btBroadphaseAabbCallback {
        // Returning true keeps the search going through the remaining overlaps. upcast gives null
        // for objects that aren't rigid bodies, such as other triggers.
        bool process(const btBroadphaseProxy* proxy) override {
            auto* body = btRigidBody::upcast(static_cast<btCollisionObject*>(proxy->m_clientObject));
            if (body && !body->isStaticOrKinematicObject()) body->activate();
            return true;
        }
    } waker;
    // Uses the box stored in the broadphase, so the object must already be in the world. That is
    // why placeStandalone calls this both before and after updateSingleAabb: once for the old box,
    // once for the new.
    const btBroadphaseProxy* proxy = still.getBroadphaseHandle();
    world_->getBroadphase()->aabbTest(proxy->m_aabbMin, proxy->m_aabbMax, waker);
}

void PhysicsWorld::removeStandalone(Collider& c) {
    world_->removeCollisionObject(c.standalone_.get());
    c.standalone_.reset();
    // moved_ holds plain pointers, so an entry left behind could outlive the collider.
    if (c.movePending_) {
        std::erase(moved_, &c);
        c.movePending_ = false;
    }
    // The transform stays watched while another static collider of its object is in the world.
    Transform& t = c.transform();
    if (t.watcher() != this) return;
    for (const auto& component : t.gameObject().components())
        if (auto* other = component->as<Collider>(); other && other != &c && other->standalone_) return;
    t.setWatcher(nullptr);
}

// Puts a body into the world at its object's pose and at rest, then connects what was waiting for
// it: vehicles added earlier and solid colliders that had been placed as static. A body already in
// the world is left as it is.
void PhysicsWorld::addBody(Rigidbody& rb) {
    if (rb.inWorld_) return;
    rb.world_ = this;
    rb.ensureBody();
    rb.placeAtObject();
    rb.body_->setLinearVelocity(btVector3(0, 0, 0));
    rb.body_->setAngularVelocity(btVector3(0, 0, 0));
    rb.body_->clearForces();
    const int layer = rb.gameObject().layer;
    world_->addRigidBody(rb.body_.get(), groupOf(layer), maskOf(layer));
    rb.inWorld_ = true;
    // Comes after addRigidBody, which sets the world's gravity on the body, so that the settings
    // made here are the ones that last.
    rb.applyMassProperties();
    bodies_.push_back(&rb);
    for (RaycastVehicle* v : vehicles_)
        if (v->body_ == &rb && !v->inWorld_ && v->vehicle_) {
            world_->addAction(v->vehicle_.get());
            v->inWorld_ = true;
        }
    // Solid colliders below that were static until now become part of this body.
    for (Collider* c : rb.gameObject().getComponentsInChildren<Collider>())
        if (c->registered_ && c->shape_ && !c->isTrigger && !c->body_ && nearestBody(*c) == &rb) {
            // The collider moves from one Bullet object to another, so its old contacts are
            // dropped; whatever still touches it is reported as a new contact.
            forgetPairs(*c);
            if (c->standalone_) removeStandalone(*c);
            rb.attach(*c);
        }
    rb.rebuildShape();
}

// Takes the body out and finds a new home for its colliders. Vehicles go first, because their
// actions work on this body.
void PhysicsWorld::removeBody(Rigidbody& rb) {
    if (!rb.inWorld_) return;
    for (RaycastVehicle* v : vehicles_)
        if (v->body_ == &rb && v->inWorld_) {
            world_->removeAction(v->vehicle_.get());
            v->inWorld_ = false;
        }
    // From here nearestBody no longer accepts this body, so the loop below can't attach a collider
    // to it again.
    world_->removeRigidBody(rb.body_.get());
    rb.inWorld_ = false;
    std::erase(bodies_, &rb);
    // The list is emptied before the rebuild, leaving the body without child shapes, while the
    // local copy keeps the colliders that need a new place.
    auto colliders = std::move(rb.colliders_);
    rb.colliders_.clear();
    rb.rebuildShape();
    // When only the body goes (its object stays on), its colliders stay in the world as static ones
    // or join a body further up; when the whole object goes they are about to leave themselves.
    const bool objectStays = rb.gameObject().activeInHierarchy();
    for (Collider* c : colliders) {
        c->body_ = nullptr;
        forgetPairs(*c);
        if (objectStays && c->isActiveAndEnabled() && c->shape_) {
            if (Rigidbody* other = nearestBody(*c)) other->attach(*c);
            else placeStandalone(*c);
        }
    }
}

// May be called repeatedly: the vehicle is listed once, and its Bullet action is added when its
// body is in the world. If the body comes later, addBody adds the action.
void PhysicsWorld::addVehicle(RaycastVehicle& v) {
    v.world_ = this;
    if (std::find(vehicles_.begin(), vehicles_.end(), &v) == vehicles_.end()) vehicles_.push_back(&v);
    if (!v.inWorld_ && v.vehicle_ && v.body_ && v.body_->inWorld_) {
        world_->addAction(v.vehicle_.get());
        v.inWorld_ = true;
    }
}

void PhysicsWorld::removeVehicle(RaycastVehicle& v) {
    if (v.inWorld_) world_->removeAction(v.vehicle_.get());
    v.inWorld_ = false;
    std::erase(vehicles_, &v);
    v.world_ = nullptr;
}

// Finds the engine collider behind a Bullet object. A standalone object points straight to its
// collider; a body needs the child index to pick one of several, which relies on colliders_ having
// the order of the compound shape's children. An index outside the list, such as -1, falls back to
// the first collider.
Collider* PhysicsWorld::colliderOf(const btCollisionObject* object, int childIndex) {
    if (!object) return nullptr;
    if (object->getUserIndex() == bt::kStandaloneCollider) return static_cast<Collider*>(object->getUserPointer());
    if (object->getUserIndex() == bt::kBody) {
        auto* body = static_cast<Rigidbody*>(object->getUserPointer());
        if (body->colliders_.empty()) return nullptr;
        if (childIndex >= 0 && childIndex < static_cast<int>(body->colliders_.size())) return body->colliders_[childIndex];
        return body->colliders_.front();
    }
    return nullptr;
}

// --- stepping ---------------------------------------------------------------------------------

void PhysicsWorld::syncFromObjects() {
    // Taken out of pending_ first, so that anything registered while these are being placed waits
    // for the next sync instead of changing the list under the loop.
    auto fresh = std::move(pending_);
    pending_.clear();
    for (Collider* c : fresh) placeNewCollider(*c);
    for (Rigidbody* rb : bodies_) {
        if (rb->shapeDirty_) rb->rebuildShape();
        const int layer = rb->gameObject().layer;
        // Bullet sets group and mask on adding, so a body whose object changed layer is removed
        // and added again.
        if (groupOf(layer) != rb->body_->getBroadphaseHandle()->m_collisionFilterGroup) {
            world_->removeRigidBody(rb->body_.get());
            world_->addRigidBody(rb->body_.get(), groupOf(layer), maskOf(layer));
        }
        // A version other than the one last noted means the object was moved from outside the
        // simulation, and the body follows it there.
        if (rb->transform().poseVersion() != rb->writtenVersion_) {
            rb->placeAtObject();
            world_->updateSingleAabb(rb->body_.get());
        }
    }
    // Only what moved: its transform said so (a coin turning, a hurdle sliding, game code placing).
    auto moved = std::move(moved_);
    moved_.clear();
    for (Collider* c : moved) {
        c->movePending_ = false;
        // An entry may be out of date: the collider may have joined a body or been placed again
        // since the move was filed.
        if (c->standalone_ &&
            (c->transform().poseVersion() != c->placedVersion_ || c->gameObject().layer != c->placedLayer_))
            placeStandalone(*c);
    }
}

// Called for a watched transform. movePending_ keeps a collider from being filed twice, however
// often its object moves between two syncs.
void PhysicsWorld::transformChanged(Transform& transform) {
    for (const auto& component : transform.gameObject().components())
        if (auto* c = component->as<Collider>(); c && c->world_ == this && c->standalone_ && !c->movePending_) {
            c->movePending_ = true;
            moved_.push_back(c);
        }
}

// Advances the world by one fixed step; zero or negative time does nothing. Objects are synced
// first so that Bullet starts from the current scene, and poses are written back before the
// reports go out, so that hooks see objects where the step left them.
void PhysicsWorld::step(float seconds) {
    if (seconds <= 0) return;
    syncFromObjects();
    // A step of 0.02 s with 4 sub-steps simulates 0.005 s at a time; the vehicles are prepared
    // with this shorter time too.
    const float subStep = seconds / static_cast<float>(subSteps_);
    for (RaycastVehicle* v : vehicles_)
        if (v->inWorld_) v->prepareStep(subStep);
    // Keeps renewIfEmpty from replacing the Bullet world while it is running.
    stepping_ = true;
    world_->stepSimulation(seconds, subSteps_, subStep);
    stepping_ = false;
    for (Rigidbody* rb : bodies_)
        if (!rb->isKinematic()) rb->writeObjectPose();
    deliverReports();
}

// Runs before each sub-step. The freeze comes first, so the velocities noted here are already
// without the frozen parts; collectPairs needs them because the solver has changed the real ones
// by the time it looks.
void PhysicsWorld::preTick(btDynamicsWorld* world, float) {
    auto* self = static_cast<PhysicsWorld*>(world->getWorldUserInfo());
    for (Rigidbody* rb : self->bodies_) {
        if (rb->freeze_ != FreezeNone && !rb->isKinematic()) rb->applyFreezeToVelocity();
        rb->incomingVelocity_ = bt::vec(rb->body_->getLinearVelocity());
        rb->incomingSpin_ = bt::vec(rb->body_->getAngularVelocity());
    }
}

void PhysicsWorld::postTick(btDynamicsWorld* world, float) {
    static_cast<PhysicsWorld*>(world->getWorldUserInfo())->collectPairs();
}

// Compares the pairs touching after this sub-step with those of the one before. A new pair gives
// an enter report, and a trigger pair that is gone gives an exit. Reports from several sub-steps
// pile up in reports_ until the step is over, so a quick pass through a trigger can deliver both
// enter and exit at once.
void PhysicsWorld::collectPairs() {
    touching_.clear();
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            // Bullet keeps contact points for shapes that are near but still apart; those beyond
            // the limit don't count as touching.
            if (pt.getDistance() > kContactDistance) continue;
            Collider* c0 = colliderOf(m->getBody0(), pt.m_index0);
            Collider* c1 = colliderOf(m->getBody1(), pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            // Ordered by address, so that the same two colliders make one key whichever side
            // Bullet lists first.
            const PairKey key = c0 < c1 ? PairKey{c0, c1} : PairKey{c1, c0};
            // The insert must come first: it records a continuing pair as still touching even
            // though no new report follows. It fails when another point has already brought up the
            // pair in this sub-step.
            if (!touching_.insert(key).second || touchingBefore_.contains(key)) continue;
            Report r;
            if (c0->isTrigger || c1->isTrigger) {
                r.kind = Report::Kind::TriggerEnter;
                r.a = c0->isTrigger ? c0 : c1;
                r.b = c0->isTrigger ? c1 : c0;
            } else {
                r.kind = Report::Kind::CollisionEnter;
                r.a = c0;
                r.b = c1;
                // Starts at p because this is the pair's first touching point. Later points may
                // belong to other children of the same bodies, so their colliders are compared
                // again.
                for (int q = p; q < points; ++q) {
                    const btManifoldPoint& other = m->getContactPoint(q);
                    if (other.getDistance() > kContactDistance) continue;
                    if (colliderOf(m->getBody0(), other.m_index0) != c0 || colliderOf(m->getBody1(), other.m_index1) != c1)
                        continue;
                    // Bullet's normal points from the second object to the first, which is towards
                    // r.a; deliverReports turns it round for r.b.
                    r.contacts.push_back({bt::vec(other.getPositionWorldOnB()), bt::vec(other.m_normalWorldOnB),
                                          other.getDistance()});
                }
                // As the bodies came in, before this sub-step's solver stopped them.
                auto velocityAt = [&](const btCollisionObject* o) {
                    if (o->getUserIndex() != bt::kBody) return glm::vec3(0);
                    const auto* body = static_cast<const Rigidbody*>(o->getUserPointer());
                    // Speed at the contact is the body's own plus what its spin adds there. With
                    // spin (0, 2, 0) and an arm of (1, 0, 0) the spin adds (0, 0, -2).
                    const glm::vec3 arm = bt::vec(pt.getPositionWorldOnB() - body->body_->getCenterOfMassPosition());
                    return body->incomingVelocity_ + glm::cross(body->incomingSpin_, arm);
                };
                r.velocityA = velocityAt(m->getBody0());
                r.velocityB = velocityAt(m->getBody1());
            }
            reports_.push_back(std::move(r));
        }
    }
    for (const PairKey& key : touchingBefore_) {
        // Solid pairs that part are dropped without a report; exits exist for triggers alone.
        if (touching_.contains(key) || (!key.a->isTrigger && !key.b->isTrigger)) continue;
        Report r;
        r.kind = Report::Kind::TriggerExit;
        r.a = const_cast<Collider*>(key.a->isTrigger ? key.a : key.b);
        r.b = const_cast<Collider*>(key.a->isTrigger ? key.b : key.a);
        reports_.push_back(std::move(r));
    }
    // This sub-step's pairs become the ones to compare with next time, and the old set is cleared
    // at the next call.
    std::swap(touching_, touchingBefore_);
}

// Drops a collider's contacts from both sets, so no exit is reported for them. If the pair touches
// later, it counts as new.
void PhysicsWorld::forgetPairs(const Collider& c) {
    std::erase_if(touchingBefore_, [&](const PairKey& k) { return k.a == &c || k.b == &c; });
    std::erase_if(touching_, [&](const PairKey& k) { return k.a == &c || k.b == &c; });
}

void PhysicsWorld::deliverReports() {
    // Moved out first, because hooks run game code that may reach back into this world while the
    // loop is under way.
    auto reports = std::move(reports_);
    reports_.clear();
    // The objects that hear about a collider: its own, and its body's when that is another one.
    auto listeners = [](Collider& c) {
        // A collider on a child of a car is heard by the child and by the car; when the body sits
        // on the collider's own object, that object is listed once. Objects are held as Ref and
        // tested before use, as a hook may destroy one.
        std::vector<Ref<GameObject>> objects{&c.gameObject()};
        if (Rigidbody* body = c.attachedRigidbody(); body && &body->gameObject() != &c.gameObject())
            objects.emplace_back(&body->gameObject());
        return objects;
    };
    for (Report& r : reports) {
        Collider* a = r.a.get();
        Collider* b = r.b.get();
        // Either collider may have gone since the report was made, for instance through a hook of
        // an earlier report.
        if (!a || !b) continue;
        switch (r.kind) {
            case Report::Kind::CollisionEnter: {
                // Each side gets its own view: the other collider, that collider's body, and its
                // velocity relative to the other. At 5 against a body moving at -3 along the same
                // axis, A is told 8 and B -8.
                Collision forA{b, b->attachedRigidbody(), r.contacts, r.velocityA - r.velocityB};
                Collision forB{a, a->attachedRigidbody(), r.contacts, r.velocityB - r.velocityA};
                for (auto& point : forB.contacts) point.normal = -point.normal;
                for (auto& object : listeners(*a))
                    if (object) forEachListener(*object, [&](Component& c) { PhysicsEvents::collisionEnter(c, forA); });
                // The first side's hooks may have destroyed b, and then nobody is left on that
                // side to tell.
                if (!r.b.get()) break;
                for (auto& object : listeners(*b))
                    if (object) forEachListener(*object, [&](Component& c) { PhysicsEvents::collisionEnter(c, forB); });
                break;
            }
            case Report::Kind::TriggerEnter:
            case Report::Kind::TriggerExit: {
                const bool enter = r.kind == Report::Kind::TriggerEnter;
                // a is the trigger in these reports, so its listeners hear first. b is looked up
                // again for each object, since the listener before may have removed it.
                for (auto& object : listeners(*a))
                    if (object && r.b.get())
                        forEachListener(*object, [&](Component& c) {
                            if (enter) PhysicsEvents::triggerEnter(c, *b);
                            else PhysicsEvents::triggerExit(c, *b);
                        });
                // A trigger that is destroyed by its own hook, such as a collected coin, ends the
                // report here, and the other side isn't told.
                if (!r.a.get() || !r.b.get()) break;
                for (auto& object : listeners(*b))
                    if (object)
                        forEachListener(*object, [&](Component& c) {
                            if (enter) PhysicsEvents::triggerEnter(c, *a);
                            else PhysicsEvents::triggerExit(c, *a);
                        });
                break;
            }
        }
    }
}

// --- queries ----------------------------------------------------------------------------------

namespace {
RaycastHit makeHit(const btCollisionObject* object, int childIndex, const btVector3& point, const btVector3& normal,
                   float fraction, float length) {
    RaycastHit hit;
    hit.collider = PhysicsWorld::colliderOf(object, childIndex);
    hit.rigidbody = hit.collider ? hit.collider->attachedRigidbody() : nullptr;
    hit.point = bt::vec(point);
    hit.normal = glm::normalize(bt::vec(normal));
    // Bullet measures hits as a part of the ray: 0.25 of a ray 200 long is a distance of 50.
    hit.distance = fraction * length;
    return hit;
}
}  // namespace

// Finds the nearest accepted hit. The direction may have any length, as it is normalized here, and
// *hit is written on success alone, so a caller's old value survives a miss.
bool PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit* hit, float maxDistance,
                           int layerMask, QueryTriggers triggers) {
    const float length = std::min(maxDistance, kUnlimited);
    // Written as negated comparisons so that NaN fails as well. A direction of almost no length
    // can't be normalized and counts as a miss.
    if (!(glm::length(direction) > 1e-9f) || !(length > 0)) return false;
    // Brings in colliders and moves made since the last step, so the ray meets the scene as game
    // code has just left it.
    syncFromObjects();
    const glm::vec3 to = origin + glm::normalize(direction) * length;
    ClosestRay ray(bt::vec(origin), bt::vec(to), {layerMask, triggers == QueryTriggers::Collide, nullptr});
    world_->rayTest(bt::vec(origin), bt::vec(to), ray);
    if (!ray.hasHit()) return false;
    RaycastHit h = makeHit(ray.m_collisionObject, ray.childIndex, ray.m_hitPointWorld, ray.m_hitNormalWorld,
                           ray.m_closestHitFraction, length);
    if (!h.collider) return false;
    if (hit) *hit = h;
    return true;
}

// Works like raycast but keeps each hit along the ray, and returns an empty list for a direction
// or distance that can't be used.
std::vector<RaycastHit> PhysicsWorld::raycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                                 int layerMask, QueryTriggers triggers) {
    std::vector<RaycastHit> hits;
    const float length = std::min(maxDistance, kUnlimited);
    if (!(glm::length(direction) > 1e-9f) || !(length > 0)) return hits;
    syncFromObjects();
    const glm::vec3 to = origin + glm::normalize(direction) * length;
    AllRays ray(bt::vec(origin), bt::vec(to), {layerMask, triggers == QueryTriggers::Collide, nullptr});
    world_->rayTest(bt::vec(origin), bt::vec(to), ray);
    for (int i = 0; i < ray.m_collisionObjects.size(); ++i) {
        RaycastHit h = makeHit(ray.m_collisionObjects[i], ray.childIndices[i], ray.m_hitPointWorld[i],
                               ray.m_hitNormalWorld[i], ray.m_hitFractions[i], length);
        if (h.collider) hits.push_back(h);
    }
    // Bullet reports hits in the order it visits objects, not by distance, so callers get nearest
    // first from this sort.
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& x, const RaycastHit& y) { return x.distance < y.distance; });
    return hits;
}

}  // namespace engine
