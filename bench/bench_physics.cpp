// The physics step of the test track (one vehicle driving, about 330 static colliders), and the
// whole headless frame against Bullet's own stepSimulation of the same world.
#include <chrono>

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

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

// Both in one run, alternating, so the ratio is not skewed by the machine's load changing.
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
    state.counters["ratio"] = std::chrono::duration<double>(frames).count() / std::chrono::duration<double>(steps).count();
}
BENCHMARK(FrameOverBulletStepRatio)->Unit(benchmark::kMicrosecond);

}  // namespace
