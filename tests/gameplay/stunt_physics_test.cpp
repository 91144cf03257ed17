// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// Stunts on real Bullet through the real frame loop: big drops land on the wheels.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/physics/rigidbody.h"
#include "tests/gameplay/drive_fixture.h"

using skyway::BikeControl;
using skyway::test::DriveFixture;

namespace {

class StuntPhysicsTest : public DriveFixture {};

}  // namespace

// Flying off a mega ramp the car comes down 15 m at 25 m/s: at touchdown its suspension takes the
// blow, so the body does not slam into the deck (which would cost speed at once and kick it round).
TEST_F(StuntPhysicsTest, ADropOf15MetresLandsOnTheWheelsAndDrivesOnStraight) {
    for (int vehicle : {0, 9, 19}) {
        SCOPED_TRACE("vehicle " + std::to_string(vehicle));
        BikeControl* bike = spawn(vehicle, {0, 15, 0}, nullptr, /*settle=*/false);
        game.frames(1);
        bike->body()->setVelocity({0, 0, 25});
        bike->input.throttle = 1;
        float before = 0, lowest = 1e9f, slowest = 1e9f;
        bool landed = false;
        for (int frame = 0; frame < 150; ++frame) {
            const glm::vec3 v = bike->body()->velocity();
            const float forward = v.z;
            game.frames(1);
            if (!landed && bike->groundedWheels() > 0) landed = true, before = forward;
            if (landed) {
                lowest = std::min(lowest, bike->transform().position().y);
                slowest = std::min(slowest, bike->body()->velocity().z);
            }
        }
        ASSERT_TRUE(landed);
        EXPECT_GT(slowest, before - 1.5f) << "speed along the road kept through the landing";
        const float heading = bike->transform().eulerAngles().y;
        EXPECT_LT(std::min(heading, 360 - heading), 2) << "still heading straight on";
        EXPECT_GT(lowest, 0.2f) << "the body stayed above the deck";
        EXPECT_EQ(bike->groundedWheels(), 4);
        game.world().destroy(&bike->gameObject());
        game.frames(1);
    }
}
