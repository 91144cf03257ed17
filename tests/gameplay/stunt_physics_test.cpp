// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// Stunts on real Bullet through the real frame loop: big drops land on the wheels.
#include <cmath>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/physics/rigidbody.h"
#include "src/gameplay/level_builder.h"
#include "src/gameplay/piece_shapes.h"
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

namespace {

using skyway::PieceData;

PieceData piece(const char* kind, glm::vec3 position, glm::vec3 size) {
    PieceData p;
    p.kind = kind;
    p.pose.position = position;
    p.size = size;
    return p;
}

// Steers for the point `lookAhead` metres down `line` (world points in course order) from where
// the car is; the share of the line passed so far.
float steerAlong(BikeControl& bike, const std::vector<glm::vec3>& line, float lookAhead) {
    const glm::vec3 at = bike.transform().position();
    size_t nearest = 0;
    for (size_t i = 1; i < line.size(); ++i)
        if (glm::length(line[i] - at) < glm::length(line[nearest] - at)) nearest = i;
    size_t target = nearest;
    while (target + 1 < line.size() && glm::length(line[target] - at) < lookAhead) ++target;
    const glm::vec3 local = glm::inverse(bike.transform().rotation()) * (line[target] - at);
    bike.input.steer = std::clamp(std::atan2(local.x, local.z) * 2.5f, -1.0f, 1.0f);
    return static_cast<float>(nearest) / static_cast<float>(line.size() - 1);
}

}  // namespace

// The slowest vehicle driven by a script through a banked curve and over a mega ramp onto its
// landing ramp: on its wheels all the way, never on its side or roof.
TEST_F(StuntPhysicsTest, AScriptedCarStaysOnItsWheelsThroughABankedCurveAndOverAMegaRamp) {
    engine::GameObject* course = game.world().createObject("Course");
    auto add = [&](const PieceData& p) { return skyway::buildPiece(p, game.world(), course->transform()); };
    // Banked curve: 90° right on a 35 m radius, 18° of bank, from z = 40 on the ground.
    PieceData curve = piece("bankedCurve", {0, 0, 40}, {14, 1, 1});
    curve.shape.radius = 35, curve.shape.angle = 90, curve.shape.bank = 18;
    add(curve);
    std::vector<glm::vec3> line;
    for (float z = 0; z < 40; z += 2) line.push_back({0, 0.5f, z});
    for (const auto& f : skyway::sweepFrames(curve)) line.push_back(f.position + glm::vec3(0, 0.5f, 40));
    for (float x = 37; x < 90; x += 2) line.push_back({x, 0.5f, 75});
    BikeControl* bike = spawn(0, {0, 0, 0}, nullptr, true);
    bike->input.throttle = 1;
    float maxTilt = 0;
    int frame = 0;
    for (; frame < 60 * 20 && steerAlong(*bike, line, 8) < 0.98f; ++frame) {
        game.frames(1);
        const glm::vec3 up = bike->transform().up();
        maxTilt = std::max(maxTilt, glm::degrees(std::acos(std::clamp(up.y, -1.0f, 1.0f))));
    }
    const glm::vec3 end = bike->transform().position();
    EXPECT_GT(end.x, 80) << "through the curve and out along +x, ended at " << end.x << ", " << end.z;
    EXPECT_LT(maxTilt, 35) << "leaning with the bank, never on its side (" << frame << " frames)";
    EXPECT_EQ(bike->groundedWheels(), 4);
    game.world().destroy(&bike->gameObject());

    // Mega ramp: 10 m up to a 22° lip, the landing ramp where the first level has it; the throttle alone.
    PieceData ramp = piece("megaRamp", {-200, 0, 0}, {14, 1.5f, 1});
    ramp.shape.rise = 10, ramp.shape.lip = 22;
    add(ramp);
    PieceData landing = piece("landingRamp", {-200, 7, 88.86f}, {16, 1.5f, 1});
    landing.shape.rise = 7, landing.shape.lip = 22;
    add(landing);
    bike = spawn(0, {-200, 0, -110}, nullptr, true);
    bike->input.throttle = 1;
    float highest = 0;
    bool flew = false;
    for (frame = 0; frame < 60 * 20 && bike->transform().position().z < 160; ++frame) {
        game.frames(1);
        const glm::vec3 p = bike->transform().position();
        highest = std::max(highest, p.y);
        flew = flew || (bike->groundedWheels() == 0 && p.z > 60);
        if (p.z > 135) {  // landed and on the level road again
            EXPECT_EQ(bike->groundedWheels(), 4) << "at z " << p.z;
            EXPECT_GT(bike->transform().up().y, 0.95f) << "at z " << p.z;
        }
    }
    EXPECT_TRUE(flew);
    EXPECT_GT(highest, 14) << "big air over the gap";
    EXPECT_GE(bike->transform().position().z, 160) << "on along the road after the landing";
    EXPECT_LT(std::abs(bike->transform().position().x + 200), 2) << "straight on";
}
