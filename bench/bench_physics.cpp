// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// The physics step of the test track (one vehicle driving, about 330 static colliders), and the
// whole headless frame against Bullet stepping the same world: the game's own Bullet world (which
// carries the engine's callbacks and wheel rays) and a truly bare copy of it (Bullet's defaults,
// Bullet's own vehicle ray caster, no callbacks), which is the speed table's figure.
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include "bench/speed_table.h"

#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "src/gameplay/bike_control.h"
#include "src/gameplay/test_track_level.h"
#include "src/scenes/test_track_scene.h"
#include "tests/support/test_game.h"

namespace {

skyway::test::HeadlessOptions physicsFrames() {
    skyway::test::HeadlessOptions o;
    o.frameTime = 0.02f;  // one physics step per frame
    return o;
}

// The track with vehicle `vehicle` driving a tight circle near the start.
struct DrivingTrack {
    skyway::test::HeadlessGame game{physicsFrames()};
    skyway::BikeControl* bike = nullptr;

    explicit DrivingTrack(int vehicle = 10) {
        skyway::TestTrack::startVehicle = vehicle;
        game.engine().scenes().registerScene("testtrack", skyway::buildTestTrackScene);
        game.engine().scenes().loadScene("testtrack");
        game.frames(2);
        bike = game.world().findFirstOfType<skyway::TestTrack>()->bikeScript;
        bike->input.throttle = 0.5f;
        bike->input.steer = 1;
        game.frames(100);
    }
};

void PhysicsStepOfTheTestTrack(benchmark::State& state) {
    DrivingTrack track;
    engine::PhysicsWorld& world = engine::PhysicsWorld::current();
    for (auto _ : state) world.step(0.02f);
    state.counters["colliders"] = static_cast<double>(world.colliderCount());
}
BENCHMARK(PhysicsStepOfTheTestTrack)->Unit(benchmark::kMicrosecond);

void HeadlessFrameOfTheTestTrack(benchmark::State& state) {
    DrivingTrack track;
    for (auto _ : state) track.game.engine().runFrame();
}
BENCHMARK(HeadlessFrameOfTheTestTrack)->Unit(benchmark::kMicrosecond);

void BulletStepSimulationOfTheTestTrack(benchmark::State& state) {
    DrivingTrack track;
    btDiscreteDynamicsWorld& bullet = engine::PhysicsWorld::current().bullet();
    const int subSteps = engine::PhysicsWorld::current().subSteps();
    for (auto _ : state) bullet.stepSimulation(0.02f, subSteps, 0.02f / static_cast<float>(subSteps));
}
BENCHMARK(BulletStepSimulationOfTheTestTrack)->Unit(benchmark::kMicrosecond);

// A copy of the game's Bullet world with nothing of the engine in it: Bullet's default
// configuration, broadphase, solver and pair filtering, no tick callbacks, and Bullet's own
// btRaycastVehicle with its default ray caster on the same chassis and wheels. Shapes are shared
// with the game's world (they are only read); bodies start where the game's are, moving as they do.
class BareBulletWorld {
public:
    // Without `vehicle` the chassis is there but nothing holds it up: it falls onto the road as a box.
    BareBulletWorld(btDiscreteDynamicsWorld& game, engine::World& scene, bool vehicle = true)
        : dispatcher_(&configuration_), world_(&dispatcher_, &broadphase_, &solver_, &configuration_) {
        world_.setGravity(game.getGravity());
        btRigidBody* chassis = nullptr;
        btRaycastVehicle* gameVehicle = nullptr;
        for (engine::RaycastVehicle* v : scene.findAllOfType<engine::RaycastVehicle>())
            if (v->bulletVehicle()) gameVehicle = v->bulletVehicle();
        for (int i = 0; i < game.getNumCollisionObjects(); ++i) {
            btCollisionObject* object = game.getCollisionObjectArray()[i];
            if (btRigidBody* body = btRigidBody::upcast(object); body && body->getInvMass() > 0) {
                const btVector3 inverse = body->getInvInertiaDiagLocal();
                const btVector3 inertia(inverse.x() > 0 ? 1 / inverse.x() : 0, inverse.y() > 0 ? 1 / inverse.y() : 0,
                                        inverse.z() > 0 ? 1 / inverse.z() : 0);
                btRigidBody::btRigidBodyConstructionInfo info(1 / body->getInvMass(), nullptr,
                                                              body->getCollisionShape(), inertia);
                info.m_startWorldTransform = body->getWorldTransform();
                info.m_friction = body->getFriction();
                info.m_restitution = body->getRestitution();
                info.m_linearDamping = body->getLinearDamping();
                info.m_angularDamping = body->getAngularDamping();
                auto copy = std::make_unique<btRigidBody>(info);
                copy->setLinearVelocity(body->getLinearVelocity());
                copy->setAngularVelocity(body->getAngularVelocity());
                copy->setActivationState(body->getActivationState());
                world_.addRigidBody(copy.get());
                if (gameVehicle && body == gameVehicle->getRigidBody()) chassis = copy.get();
                bodies_.push_back(std::move(copy));
            } else {
                auto copy = std::make_unique<btCollisionObject>();
                copy->setCollisionShape(object->getCollisionShape());
                copy->setWorldTransform(object->getWorldTransform());
                copy->setCollisionFlags(object->getCollisionFlags());
                copy->setFriction(object->getFriction());
                world_.addCollisionObject(copy.get());
                objects_.push_back(std::move(copy));
            }
        }
        hasChassis_ = chassis != nullptr;
        if (!chassis || !gameVehicle || !vehicle) return;
        raycaster_ = std::make_unique<btDefaultVehicleRaycaster>(&world_);
        vehicle_ = std::make_unique<btRaycastVehicle>(btRaycastVehicle::btVehicleTuning(), chassis, raycaster_.get());
        vehicle_->setCoordinateSystem(0, 1, 2);
        for (int w = 0; w < gameVehicle->getNumWheels(); ++w) {
            const btWheelInfo& from = gameVehicle->getWheelInfo(w);
            btRaycastVehicle::btVehicleTuning tuning;
            tuning.m_suspensionStiffness = from.m_suspensionStiffness;
            tuning.m_suspensionCompression = from.m_wheelsDampingCompression;
            tuning.m_suspensionDamping = from.m_wheelsDampingRelaxation;
            tuning.m_maxSuspensionTravelCm = from.m_maxSuspensionTravelCm;
            tuning.m_frictionSlip = from.m_frictionSlip;
            tuning.m_maxSuspensionForce = from.m_maxSuspensionForce;
            btWheelInfo& to = vehicle_->addWheel(from.m_chassisConnectionPointCS, from.m_wheelDirectionCS,
                                                 from.m_wheelAxleCS, from.m_suspensionRestLength1, from.m_wheelsRadius,
                                                 tuning, from.m_bIsFrontWheel);
            to.m_rollInfluence = from.m_rollInfluence;
            to.m_engineForce = from.m_engineForce;
            to.m_brake = from.m_brake;
            to.m_steering = from.m_steering;
        }
        world_.addAction(vehicle_.get());
    }
    ~BareBulletWorld() {
        if (vehicle_) world_.removeAction(vehicle_.get());
        for (int i = world_.getNumCollisionObjects() - 1; i >= 0; --i)
            world_.removeCollisionObject(world_.getCollisionObjectArray()[i]);
    }
    BareBulletWorld(const BareBulletWorld&) = delete;
    BareBulletWorld& operator=(const BareBulletWorld&) = delete;

    void step(int subSteps) { world_.stepSimulation(0.02f, subSteps, 0.02f / static_cast<float>(subSteps)); }
    bool hasVehicle() const { return vehicle_ != nullptr; }
    bool hasChassis() const { return hasChassis_; }
    int objectCount() const { return world_.getNumCollisionObjects(); }

private:
    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
    std::vector<std::unique_ptr<btCollisionObject>> objects_;
    std::unique_ptr<btDefaultVehicleRaycaster> raycaster_;
    std::unique_ptr<btRaycastVehicle> vehicle_;
    bool hasChassis_ = false;
};

void BareBulletStepOfTheTestTrack(benchmark::State& state) {
    DrivingTrack track;
    BareBulletWorld bare(engine::PhysicsWorld::current().bullet(), track.game.world());
    if (!bare.hasVehicle()) return state.SkipWithError("no vehicle in the game's world");
    const int subSteps = engine::PhysicsWorld::current().subSteps();
    for (auto _ : state) bare.step(subSteps);
    state.counters["objects"] = bare.objectCount();
}
BENCHMARK(BareBulletStepOfTheTestTrack)->Unit(benchmark::kMicrosecond);

// The speed table's ratio: a whole headless frame (one physics step) against the truly bare world's
// step, alternating in one run so the machine's load changing does not skew it.
void FrameOverBareBulletStepRatio(benchmark::State& state) {
    DrivingTrack track;
    BareBulletWorld bare(engine::PhysicsWorld::current().bullet(), track.game.world());
    if (!bare.hasVehicle()) return state.SkipWithError("no vehicle in the game's world");
    const int subSteps = engine::PhysicsWorld::current().subSteps();
    using Clock = std::chrono::steady_clock;
    Clock::duration frames{}, steps{};
    for (auto _ : state) {
        auto a = Clock::now();
        track.game.engine().runFrame();
        auto b = Clock::now();
        bare.step(subSteps);
        auto c = Clock::now();
        frames += b - a;
        steps += c - b;
    }
    const double ratio = std::chrono::duration<double>(frames).count() / std::chrono::duration<double>(steps).count();
    state.counters["ratio"] = ratio;
    char figure[160];
    std::snprintf(figure, sizeof figure, "%.2fx (frame %.1f us, bare step %.1f us)", ratio,
                  std::chrono::duration<double, std::micro>(frames).count() / static_cast<double>(state.iterations()),
                  std::chrono::duration<double, std::micro>(steps).count() / static_cast<double>(state.iterations()));
    bench::reportFigure(bench::kFrameOverBareBulletRow, figure);
}
BENCHMARK(FrameOverBareBulletStepRatio)->Unit(benchmark::kMicrosecond);

// The same against the bare copy without Bullet's vehicle: the frame's wheel rays then have
// nothing to match them in the bare step, which is the least the bare world could cost.
void FrameOverBareBulletStepWithoutVehicleRatio(benchmark::State& state) {
    DrivingTrack track;
    BareBulletWorld bare(engine::PhysicsWorld::current().bullet(), track.game.world(), false);
    if (!bare.hasChassis()) return state.SkipWithError("no vehicle in the game's world");
    const int subSteps = engine::PhysicsWorld::current().subSteps();
    for (int i = 0; i < 100; ++i) bare.step(subSteps);  // the chassis comes to rest on the road
    using Clock = std::chrono::steady_clock;
    Clock::duration frames{}, steps{};
    for (auto _ : state) {
        auto a = Clock::now();
        track.game.engine().runFrame();
        auto b = Clock::now();
        bare.step(subSteps);
        auto c = Clock::now();
        frames += b - a;
        steps += c - b;
    }
    const double ratio = std::chrono::duration<double>(frames).count() / std::chrono::duration<double>(steps).count();
    state.counters["ratio"] = ratio;
    char figure[160];
    std::snprintf(figure, sizeof figure, "%.2fx (bare step without a vehicle %.1f us)", ratio,
                  std::chrono::duration<double, std::micro>(steps).count() / static_cast<double>(state.iterations()));
    bench::reportFigure(std::string(bench::kFrameOverBareBulletRow) + ", the bare world without a vehicle", figure);
}
BENCHMARK(FrameOverBareBulletStepWithoutVehicleRatio)->Unit(benchmark::kMicrosecond);

// Against the game's own Bullet world, callbacks and all (Bullet's share of the frame).
void FrameOverBulletStepRatio(benchmark::State& state) {
    DrivingTrack track;
    btDiscreteDynamicsWorld& bullet = engine::PhysicsWorld::current().bullet();
    const int subSteps = engine::PhysicsWorld::current().subSteps();
    using Clock = std::chrono::steady_clock;
    Clock::duration frames{}, steps{};
    for (auto _ : state) {
        auto a = Clock::now();
        track.game.engine().runFrame();
        auto b = Clock::now();
        bullet.stepSimulation(0.02f, subSteps, 0.02f / static_cast<float>(subSteps));
        auto c = Clock::now();
        frames += b - a;
        steps += c - b;
    }
    const double ratio = std::chrono::duration<double>(frames).count() / std::chrono::duration<double>(steps).count();
    state.counters["ratio"] = ratio;
    char figure[64];
    std::snprintf(figure, sizeof figure, "%.2fx", ratio);
    bench::reportFigure("headless frame / a step of the game's own Bullet world (its callbacks and wheel rays)", figure);
}
BENCHMARK(FrameOverBulletStepRatio)->Unit(benchmark::kMicrosecond);

}  // namespace
