// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// The test track scene through the real frame loop: every vehicle template runs the course at full
// throttle, the keyboard and the read-out drive a vehicle, trigger zones leave the wheels alone, and
// a flipped car comes back on its wheels.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/ui/widgets.h"
#include "src/gameplay/bike_control.h"
#include "src/gameplay/rider_animation.h"
#include "src/gameplay/test_track_level.h"
#include "src/scenes/test_track_scene.h"
#include "tests/gameplay/drive_fixture.h"

using namespace engine;
using skyway::BikeControl;
using skyway::TestTrack;
using L = skyway::TestTrackLayout;

namespace {

class TestTrackTest : public ::testing::Test {
protected:
    std::unique_ptr<skyway::test::HeadlessGame> game;
    TestTrack* track = nullptr;
    BikeControl* bike = nullptr;

    void TearDown() override { TestTrack::startVehicle = 0; }

    void open(int vehicle) {
        game.reset();
        game = std::make_unique<skyway::test::HeadlessGame>(skyway::test::physicsFrames());
        TestTrack::startVehicle = vehicle;
        game->engine().scenes().registerScene("testtrack", skyway::buildTestTrackScene);
        game->engine().scenes().loadScene("testtrack");
        game->frames(2);
        track = game->world().findFirstOfType<TestTrack>();
        ASSERT_TRUE(track);
        bike = track->bikeScript;
        ASSERT_TRUE(bike);
        game->frames(50);  // settle on the springs
    }
    void script(const std::string& text) {
        std::string error;
        auto s = InputScript::parse(text, error);
        ASSERT_TRUE(s) << error;
        game->engine().setInputScript(std::move(*s));
    }
    std::string at(long offset) { return "@" + std::to_string(game->engine().clock().frameCount() + offset) + " "; }
    float tilt() const { return glm::degrees(std::acos(std::clamp(bike->transform().up().y, -1.0f, 1.0f))); }
};

TEST_F(TestTrackTest, EveryVehicleRunsTheCourseFlatOutAndLandsOnItsWheels) {
    for (int v = 0; v < 20; ++v) {
        SCOPED_TRACE("vehicle " + std::to_string(v));
        open(v);
        bike->input.throttle = 1;
        float worstTilt = 0, plateauLowest = 1e9f;
        bool flew = false;
        int frames = 0, landedFor = 0;
        // Flat out up to the jump, over it, and on until it has been back on four wheels for half a second.
        while (landedFor < 25 && frames++ < 4000) {
            game->frames(1);
            worstTilt = std::max(worstTilt, tilt());
            const glm::vec3 p = bike->transform().position();
            if (p.z > L::plateauStartZ + 25 && p.z < L::plateauStartZ + L::plateauLength - 2)
                plateauLowest = std::min(plateauLowest, p.y);
            if (p.z > L::jumpZ && bike->groundedWheels() == 0) flew = true;
            landedFor = flew && bike->groundedWheels() == 4 ? landedFor + 1 : 0;
        }
        EXPECT_LT(frames, 4000) << "it flew off the jump and landed";
        EXPECT_LT(worstTilt, 35) << "never close to flipping";
        EXPECT_GT(plateauLowest, L::plateauHeight) << "it climbed the ramp onto the plateau";
        EXPECT_LT(std::abs(bike->transform().position().x), L::roadWidth / 2) << "still on the road";
        EXPECT_LT(tilt(), 12) << "level on its wheels (the landing slope falls at 5°)";
        EXPECT_GT(bike->speed, 40) << "and driving on";
    }
}

TEST_F(TestTrackTest, KeyboardDrivesAndTheReadOutShowsSpeedAndGear) {
    open(4);
    EXPECT_EQ(track->gearText->text, "N");
    script(at(1) + "key_down W");
    game->seconds(6);
    EXPECT_GT(bike->speed, 60);
    EXPECT_EQ(track->speedText->text, std::to_string(static_cast<int>(bike->speed)));
    EXPECT_EQ(track->gearText->text, std::to_string(bike->currentGear));
    EXPECT_GE(bike->currentGear, 2);
    // Brake to a stop and on into reverse: the read-out says R.
    script(at(1) + "key_up W\n" + at(1) + "key_down S");
    EXPECT_TRUE(game->runUntil([&] { return bike->forwardSpeed() < -3; }, 2000));
    EXPECT_EQ(track->gearText->text, "R");
    // Space pulls the hand brake.
    script(at(1) + "key_up S\n" + at(1) + "key_down Space");
    game->frames(2);
    EXPECT_TRUE(bike->handBrake());
}

TEST_F(TestTrackTest, TriggerZonesLeaveTheWheelsAlone) {
    open(0);
    bike->input.throttle = 1;
    float lowest = 1e9f, highest = -1e9f;
    while (bike->transform().position().z < L::zoneZ + 6) {
        game->frames(1);
        for (int w = 0; w < bike->wheels()->wheelCount(); ++w) {
            const WheelState s = bike->wheels()->wheelState(w);
            ASSERT_TRUE(s.grounded);
            ASSERT_EQ(s.ground->gameObject().name, "Ground") << "at z " << bike->transform().position().z;
        }
        if (bike->transform().position().z > L::zoneZ - 6) {
            lowest = std::min(lowest, bike->transform().position().y);
            highest = std::max(highest, bike->transform().position().y);
        }
    }
    EXPECT_LT(highest - lowest, 0.02f) << "the body rode level through the zone";
}

TEST_F(TestTrackTest, AFlippedCarIsSetBackOnItsWheels) {
    open(7);
    bike->rider->getComponent<skyway::RiderAnimation>()->PlyerDead();  // a crash lifts the roll freeze
    bike->body()->setVelocity({0, 6, 0});
    bike->body()->setAngularVelocity(bike->transform().forward() * 9.0f);
    // Counted from the toss on: it rolls over, comes to rest on its side or roof and lies there.
    const float frame = skyway::test::physicsFrames().frameTime;
    const float lying = skyway::test::lyingTimeWhenSetUpright(*game, *bike, frame, 400);
    ASSERT_GE(lying, 0) << "never set upright";
    EXPECT_LE(lying, 3);
    EXPECT_GT(lying + frame, 3) << "set upright in the first frame past 3 s of lying still";
    // Lifted 3 units, it falls back onto its four wheels within a second.
    EXPECT_TRUE(game->runUntil([&] { return bike->groundedWheels() == 4; }, 50));
    EXPECT_LT(tilt(), 5);
}

// R twice: the second press is waved off while the 2 s cool-down of the first lasts.
TEST_F(TestTrackTest, TheResetKeyWaitsOutItsCoolDown) {
    const struct {
        int framesApart;  // 0.02 s frames
        int lifts;
    } cases[] = {{25, 1}, {95, 1}, {105, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.framesApart) + " frames apart");
        open(3);
        script(at(1) + "key_tap R\n" + at(1 + c.framesApart) + "key_tap R");
        int lifts = 0;
        float last = bike->transform().position().y;
        for (int f = 0; f < c.framesApart + 10; ++f) {
            game->frames(1);
            const float y = bike->transform().position().y;
            if (y > last + 2.5f) ++lifts;  // set up 3 units in one frame
            last = y;
        }
        EXPECT_EQ(lifts, c.lifts);
    }
}

TEST_F(TestTrackTest, AnUnknownVehicleNumberDrivesTheFirstOne) {
    open(25);
    EXPECT_EQ(track->currentBike, 0);
    EXPECT_TRUE(game->console().contains("no vehicle 25"));
}

TEST(TestTrackCommandLine, TheGameOpensTheTrackWithTheChosenVehicle) {
    skyway::test::TempFolder data;
    std::string out;
    EXPECT_EQ(skyway::test::runSkyway("--headless --data-dir " + data.path().string() +
                                          " --scene testtrack --vehicle 19 --frames 120",
                                      out),
              0);
    // (Which vehicle the track builds from --vehicle is checked in-process above; the console
    // only speaks of problems.)
    EXPECT_NE(out.find("scene \"testtrack\", 0 errors"), std::string::npos) << out;
    EXPECT_EQ(out.find("vehicle19.dat"), std::string::npos) << "no path on the console: " << out;
    EXPECT_NE(skyway::test::runSkyway("--vehicle -1", out), 0);
}

}  // namespace
