// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// Wheels on a body: suspension rest, drive, brakes, steering direction, and rays that look through
// triggers, on real Bullet through the real frame loop.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "tests/support/test_game.h"

using namespace engine;
using skyway::test::HeadlessGame;
using skyway::test::HeadlessOptions;

namespace {

// Builds a four-wheeled car over a wide flat ground and drives it one physics step per frame. The
// fixture prepares the car without stepping, so a test may still rearrange the ground before its
// first `drive()`. That helper sets the wheel inputs again before each frame, and the tests then
// read the wheel states and the car's transform. Wheel numbers follow the order in which the
// wheels were added.
HeadlessOptions oneStepFrames() {
    HeadlessOptions o;
    o.frameTime = 0.02f;
    return o;
}

class WheelsTest : public ::testing::Test {
protected:
    HeadlessGame game{oneStepFrames()};
    RaycastVehicle* wheels = nullptr;
    GameObject* car = nullptr;

    void SetUp() override {
        auto* ground = game.world().createObject("Ground");
        ground->transform().setPosition({0, -0.5f, 0});
        ground->addComponent<BoxCollider>()->size = {400, 1, 400};

        car = game.world().createObject("Car");
        car->transform().setPosition({0, 1, 0});
        auto* rb = car->addComponent<Rigidbody>();
        rb->setMass(1000);
        rb->setCenterOfMass({0, -0.2f, 0});
        car->addComponent<BoxCollider>()->size = {1.8f, 0.6f, 4};
        wheels = car->addComponent<RaycastVehicle>();
        // Wheels are read when the component is enabled: add them, then switch it off and on.
        wheels->setEnabled(false);
        // The loops give 0 left front, 1 left rear, 2 right front, 3 right rear, with +X as right
        // and +Z as forward. `drive()` and the checks rely on these positions.
        for (float x : {-0.8f, 0.8f})
            for (float z : {1.3f, -1.3f}) {
                WheelSettings w;
                w.mountPoint = {x, -0.1f, z};
                w.front = z > 0;
                wheels->wheels.push_back(w);
            }
        wheels->setEnabled(true);
    }

    // Drives the rear wheels, steers the front ones and brakes all four. `force` is per driven
    // wheel, so 3000 means 6000 for the car.
    void drive(float force, float steer, float brake, int frames) {
        for (int f = 0; f < frames; ++f) {
            for (int i = 0; i < 4; ++i) {
                wheels->setDriveForce(i, wheels->wheels[i].front ? 0 : force);
                wheels->setSteering(i, wheels->wheels[i].front ? steer : 0);
                wheels->setBrakeForce(i, brake);
            }
            game.frames(1);
        }
    }
};

TEST_F(WheelsTest, SettlesOnItsSpringsAndRollsForwardAlongPlusZ) {
    drive(0, 0, 2000, 100);
    EXPECT_EQ(wheels->groundedWheels(), 4);
    // Sag = g / (4 × stiffness) = 9.81 / 120 ≈ 0.08 below the 0.3 rest length.
    const WheelState s = wheels->wheelState(0);
    EXPECT_NEAR(s.suspensionLength, 0.3f - 0.08f, 0.02f);
    EXPECT_EQ(s.ground->gameObject().name, "Ground");
    // The mounts sit 0.1 below the car's origin and the wheels reach 0.35 below the end of the
    // suspension, so the origin rests near 0.35 + 0.1 + 0.22 = 0.67.
    EXPECT_NEAR(car->transform().position().y, 0.35f + 0.1f + s.suspensionLength, 0.02f);

    drive(3000, 0, 0, 100);
    EXPECT_GT(wheels->forwardSpeed(), 5);
    EXPECT_GT(car->transform().position().z, 5);
    EXPECT_NEAR(car->transform().position().x, 0, 0.1f) << "straight on";
    EXPECT_GT(wheels->wheelState(0).spinAngle, 10) << "the wheels roll";

    const float moving = wheels->forwardSpeed();
    drive(0, 0, 4000, 25);
    // The 25 frames are half a second, so this asks for a slowdown of more than 10 m/s².
    EXPECT_LT(wheels->forwardSpeed(), moving - 5) << "braking slows it";
}

TEST_F(WheelsTest, PositiveSteeringTurnsRight) {
    drive(3000, 0.3f, 0, 150);
    EXPECT_GT(car->transform().position().x, 2) << "+X is right";
    const float heading = car->transform().eulerAngles().y;
    EXPECT_GT(heading, 20);
    // Angles run from 0 to 360, so a left turn would read as something like 340 and fail here.
    EXPECT_LT(heading, 180) << "it turned clockwise seen from above";
}

TEST_F(WheelsTest, SuspensionRaysLookThroughTriggers) {
    auto* zone = game.world().createObject("Zone");
    zone->transform().setPosition({0, 0.1f, 0});
    auto* trigger = zone->addComponent<BoxCollider>();
    trigger->size = {10, 0.2f, 10};
    trigger->isTrigger = true;
    drive(0, 0, 2000, 100);
    const WheelState s = wheels->wheelState(0);
    EXPECT_EQ(s.ground->gameObject().name, "Ground");
    // The trigger is 0.2 high. Wheels standing on it would lift the car from about 0.67 to 0.87,
    // above this limit.
    EXPECT_LT(car->transform().position().y, 0.8f) << "the car sits on the ground, not on the trigger";
}

TEST_F(WheelsTest, WheelsMeetATurnedBoxOnItsTopFace) {
    // Takes the flat ground out of reach, so the slab is all the wheels can find.
    game.world().findByPath("Ground")->transform().setPosition({0, -50, 0});
    auto* slab = game.world().createObject("Slab");
    slab->transform().setPosition({0, -0.5f, 0});
    slab->transform().setRotation(quatFromEuler({8, 30, 0}));
    slab->addComponent<BoxCollider>()->size = {20, 1, 20};
    drive(0, 0, 4000, 60);
    const glm::vec3 up = slab->transform().rotation() * glm::vec3(0, 1, 0);
    const glm::vec3 onTop = slab->transform().position() + up * 0.5f;
    for (int i = 0; i < 4; ++i) {
        const WheelState s = wheels->wheelState(i);
        ASSERT_TRUE(s.grounded) << "wheel " << i;
        EXPECT_EQ(s.ground->gameObject().name, "Slab");
        // The dot product is the distance of the contact from the plane of the top face, so it
        // works at whatever angle the slab lies.
        EXPECT_NEAR(glm::dot(s.contactPoint - onTop, up), 0, 1e-3f) << "wheel " << i << " touches the top face";
        EXPECT_NEAR(glm::dot(s.contactNormal, up), 1, 1e-4f) << "wheel " << i;
    }
}

}  // namespace
