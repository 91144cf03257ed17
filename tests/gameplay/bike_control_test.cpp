// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// The driven vehicle on real Bullet through the real frame loop: the garage build, the drive model
// (power, brakes, gears, nitro, hand brake), the roll freeze, the rider, recovery and the reset.
#include <cmath>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/render/model.h"
#include "src/gameplay/rider_animation.h"
#include "src/garage/record_file.h"
#include "tests/gameplay/drive_fixture.h"
#include "tests/garage/record_cases.h"

using namespace engine;
using skyway::BikeControl;
using skyway::PlayerData;
using skyway::RiderAnimation;
using skyway::test::DriveFixture;

namespace {

using Op = InputScript::Op;

// Tests set the garage state by writing a record under a vehicle's file name before they spawn it,
// because the build reads the file then. A record written after the spawn would come too late for
// the powers and rims checked here.
class BikeControlTest : public DriveFixture {
protected:
    // The helper returns void because ASSERT_TRUE needs that. A failed save leaves this helper
    // only, so the calling test is marked as failed but still runs on.
    void writeRecord(const std::string& fileName, int rim, int engineLevel, int tyreLevel) {
        PlayerData data(fileName, 1, 0, 0, rim);
        data.currentEngine = engineLevel;
        data.currentTires = tyreLevel;
        ASSERT_TRUE(skyway::saveRecordFile(game.dataFolder() / fileName, data));
    }
    // The angle comes back in the range 0 to 360, so a slight lean the other way reads as about
    // 359. Checks for "flat" therefore accept both ends of the range.
    static float rollOf(const BikeControl& bike) { return bike.transform().eulerAngles().z; }
    // This is the straight line between the two points, not the path driven, so it fits a stop on
    // a straight course.
    static float distanceTravelled(const glm::vec3& from, const BikeControl& bike) {
        return glm::length(bike.transform().position() - from);
    }
};

// ---- the garage build ----------------------------------------------------------------------------

TEST_F(BikeControlTest, BuildRaisesPowerAndBrakesAndMountsTheRimOnBothAxles) {
    const auto& v = catalogue.vehicles[3];
    // Rim 5, engine level 4 and tyre level 3. The engine adds 2 a level, so 4 gives the 8 expected
    // below, and tyre level 3 gives 1500 more brake power.
    writeRecord(v.fileName, 5, 4, 3);
    BikeControl* bike = spawn(3);
    ASSERT_TRUE(bike->playerData);
    EXPECT_FLOAT_EQ(bike->bikeSetting.bikePower, v.drive.bikePower + 8);
    EXPECT_FLOAT_EQ(bike->bikeSetting.brakePower, v.drive.brakePower + 1500);
    for (GameObject* axle : {bike->bikeWheels.wheelFront, bike->bikeWheels.wheelBack}) {
        ASSERT_EQ(axle->transform().childCount(), 1);
        EXPECT_EQ(axle->transform().child(0)->gameObject().name, catalogue.rims[5].name);
        EXPECT_EQ(axle->transform().child(0)->localPosition(), glm::vec3(0));
        // The one rim shows on both wheels of the axle.
        const Transform* rim = axle->transform().child(0);
        ASSERT_TRUE(rim->find("Hub") && rim->find("HubLeft"));
        // The vehicle spawns unturned, so world x is its left-right axis and each hub should sit
        // half a track width from the middle, with Hub on the positive side.
        EXPECT_NEAR(rim->find("Hub")->position().x - bike->transform().position().x, v.track / 2, 0.01f);
        EXPECT_NEAR(rim->find("HubLeft")->position().x - bike->transform().position().x, -v.track / 2, 0.01f);
    }
    // Once the wheels have turned, every hub rides on its own wheel, as that wheel's tyre does.
    game.frames(3);
    ASSERT_EQ(bike->tyres.size(), 4u);
    for (int w = 0; w < 4; ++w) {
        // Tyres 0 and 1 belong to the front axle, 2 and 3 to the back one. Within a pair the even
        // index is the left wheel, so tyre 2 is compared with HubLeft of the back axle.
        const Transform* axle = &(w < 2 ? bike->bikeWheels.wheelFront : bike->bikeWheels.wheelBack)->transform();
        const Transform* hub = axle->child(0)->find(w % 2 == 0 ? "HubLeft" : "Hub");
        EXPECT_LT(glm::distance(hub->position(), bike->tyres[w]->transform().position()), 1e-3f) << "wheel " << w;
    }
    EXPECT_FALSE(game.console().contains((game.dataFolder() / v.fileName).string())) << "the console is for problems";
}

TEST_F(BikeControlTest, TheBrakeLightsGlowWhileBrakingOnThisVehicleOnly) {
    BikeControl* bike = spawn(2);
    // A second vehicle stands by so that a glow set on something both share would show up on it
    // too.
    BikeControl* other = spawn(4, {12, 0, 0});
    auto glow = [](BikeControl* b) {
        auto* model = b->transform().find("Model")->gameObject().getComponent<engine::ModelInstance>();
        return glm::vec3(model->ownMaterial("BrakeLight")->getColor("_EmissionColor"));
    };
    // The resting colour is the yardstick for the rest of the test: it must come back exactly
    // after braking, and the braking glow is a multiple of it.
    const glm::vec3 rest = glow(bike);
    ASSERT_GT(rest.r, 0) << "the brake lights glow a little at rest";
    hold(*bike, 1.0f, 1);
    EXPECT_EQ(glow(bike), rest) << "not while accelerating";
    hold(*bike, 0.2f, -1);
    EXPECT_NEAR(glow(bike).r, rest.r * bike->bikeSetting.brakeLightGlow, 1e-4f);
    EXPECT_LT(glow(other).r, glow(bike).r) << "the other vehicle's lights stay as they were";
    hold(*bike, 0.2f, 1);
    EXPECT_EQ(glow(bike), rest);
}

TEST_F(BikeControlTest, WithoutARecordOrWithAnUnknownRimThePowersOrRimsStayAsConfigured) {
    const auto& v = catalogue.vehicles[0];
    BikeControl* fresh = spawn(0, {0, 0, 0}, nullptr, false);
    game.frames(2);
    EXPECT_FALSE(fresh->playerData);
    EXPECT_EQ(fresh->bikeSetting.bikePower, v.drive.bikePower);
    EXPECT_EQ(fresh->bikeWheels.wheelFront->transform().childCount(), 0);

    // Rim 99 lies outside the catalogue, while the engine level is valid. The two are judged
    // apart: the bad rim mounts nothing, yet the power bonus still applies.
    writeRecord(catalogue.vehicles[1].fileName, 99, 1, 1);
    BikeControl* odd = spawn(1, {10, 0, 0}, nullptr, false);
    game.frames(2);
    ASSERT_TRUE(odd->playerData);
    EXPECT_EQ(odd->bikeWheels.wheelFront->transform().childCount(), 0) << "rim 99 is not a rim";
    EXPECT_FLOAT_EQ(odd->bikeSetting.bikePower, catalogue.vehicles[1].drive.bikePower + 2) << "level 1 already adds 2";

    // A file that is no record: a console error naming it, and the vehicle drives as configured.
    float x = 20;
    for (const auto& c : skyway::test::notARecordFiles()) {
        SCOPED_TRACE(c.label);
        // Each case overwrites the same record file, so it has to be written before the spawn that
        // reads it.
        skyway::test::writeBytes(game.dataFolder() / catalogue.vehicles[2].fileName, c.bytes);
        BikeControl* broken = spawn(2, {x += 10, 0, 0});
        EXPECT_FALSE(broken->playerData);
        EXPECT_EQ(broken->bikeSetting.bikePower, catalogue.vehicles[2].drive.bikePower);
        EXPECT_EQ(broken->bikeWheels.wheelFront->transform().childCount(), 0);
        EXPECT_TRUE(game.console().contains(catalogue.vehicles[2].fileName)) << "the bad file is named";
        hold(*broken, 2, 1);
        EXPECT_GT(broken->speed, 10);
        // Switched off so that the broken vehicles of earlier cases don't drive on beside the next
        // one.
        broken->gameObject().setActive(false);
    }
}

// ---- the drive model -----------------------------------------------------------------------------

TEST_F(BikeControlTest, MorePowerIsFasterAfterFiveSecondsAndMoreBrakeStopsShorter) {
    auto speedAfterFive = [&](float power, float x) {
        // The callback changes the setting as part of the spawn, so the two runs share the same
        // vehicle and differ in engine power alone. The x offset gives each run its own lane.
        BikeControl* bike = spawn(5, {x, 0, 0}, [&](BikeControl& b) { b.bikeSetting.bikePower = power; });
        hold(*bike, 5, 1);
        const float s = bike->speed;
        bike->gameObject().setActive(false);
        return s;
    };
    const float weak = speedAfterFive(30, 0);
    const float strong = speedAfterFive(60, 30);
    EXPECT_GT(weak, 20);
    // Twice the power must give at least a fifth more speed. The margin keeps a tiny difference
    // from passing as a working power setting.
    EXPECT_GT(strong, weak * 1.2f);

    auto stoppingDistance = [&](float brakePower, float x) {
        BikeControl* bike = spawn(5, {x, 0, 0}, [&](BikeControl& b) { b.bikeSetting.brakePower = brakePower; });
        // The speed is set on the body directly, so both runs begin braking from 20 whatever the
        // engine would have reached.
        bike->body()->setVelocity(bike->transform().forward() * 20.0f);
        game.frames(1);
        const glm::vec3 from = bike->transform().position();
        // Zero seconds of holding just puts the brake input on. The frames that do the braking are
        // run by runUntil below, which gives up at its limit of 2000 if the vehicle doesn't stop.
        hold(*bike, 0, -1);
        EXPECT_TRUE(game.runUntil([&] { return bike->speed < 0.5f; }, 2000));
        const float d = distanceTravelled(from, *bike);
        bike->gameObject().setActive(false);
        return d;
    };
    const float soft = stoppingDistance(4000, 60);
    const float hard = stoppingDistance(9000, 90);
    // The harder brake has 2.25 times the power of the softer one, and must stop the vehicle in
    // less than three quarters of the distance.
    EXPECT_LT(hard, soft * 0.75f) << soft << " m against " << hard << " m";
}

TEST_F(BikeControlTest, AutomaticGearsClimbWithSpeedAndBackIntoReverse) {
    BikeControl* bike = spawn(10, {0, 0, -450});
    EXPECT_EQ(bike->currentGear, 1);
    int highest = 1;
    for (int s = 0; s < 32; ++s) {
        hold(*bike, 0.25f, 1);
        // The highest gear is kept over 32 samples of a quarter second, 8 s of driving in all,
        // because the gear at the end need not be the highest one reached.
        highest = std::max(highest, bike->currentGear);
        EXPECT_LE(bike->revs(), 1.0f);
    }
    EXPECT_GE(highest, 4) << "speed " << bike->speed;
    // Stand on the brake: down through the gears to a stop, then reverse.
    hold(*bike, 12, -1);
    // Gear 0 is reverse. With automatic gears, holding the brake past standstill backs the vehicle
    // up, so one long brake input covers both the stop and the reversing.
    EXPECT_EQ(bike->currentGear, 0);
    EXPECT_LT(bike->forwardSpeed(), -3) << "backing up";
    hold(*bike, 3, 1);
    EXPECT_GE(bike->currentGear, 1);
}

TEST_F(BikeControlTest, GearChangesWaitOneSecondAfterAnUpShiftAndATenthAfterADownShift) {
    // Automatic gears are off, so the gear changes come from the calls below and not from the
    // drive model.
    BikeControl* bike = spawn(12, {0, 0, 0}, [](BikeControl& b) { b.bikeSetting.automaticGear = false; });
    bike->activeControl = true;
    ASSERT_TRUE(bike->ShiftUp());  // 1 → 2
    EXPECT_FALSE(bike->ShiftUp()) << "at once";
    EXPECT_FALSE(bike->ShiftDown()) << "at once, down either";
    game.seconds(0.9);
    EXPECT_FALSE(bike->ShiftUp());
    // 0.9 s and 0.12 s make 1.02 s since the up-shift, just past the one-second wait. The refused
    // calls in between must not start the wait again, or this shift would be refused too.
    game.seconds(0.12);
    ASSERT_TRUE(bike->ShiftUp());  // 2 → 3
    EXPECT_EQ(bike->currentGear, 3);
    game.seconds(1.02);
    ASSERT_TRUE(bike->ShiftDown());
    EXPECT_FALSE(bike->ShiftDown());
    // A down-shift opens the shorter wait, so 0.12 s is already enough for the next change.
    game.seconds(0.12);
    EXPECT_TRUE(bike->ShiftDown());
    EXPECT_EQ(bike->currentGear, 1);
    // Four changes went through: 1 to 2, 2 to 3, 3 to 2 and 2 to 1.
    EXPECT_GE(game.audio().timesPlayed("gearChangeClip"), 4);
}

TEST_F(BikeControlTest, ManualGearsRunReverseNeutralFirstOnThePageKeys) {
    BikeControl* bike = spawn(12, {0, 0, 0}, [](BikeControl& b) { b.bikeSetting.automaticGear = false; });
    struct Step {
        Key key;
        int gear;
        bool neutral;
    };
    // Neutral is gear 1 with the NeutralGear flag set, so it sits between reverse (0) and first.
    // From first, page down gives neutral, then reverse, then nothing more. Page up goes back
    // through neutral to first and on to second.
    const Step steps[] = {{Key::PageDown, 1, true}, {Key::PageDown, 0, false}, {Key::PageDown, 0, false},
                          {Key::PageUp, 1, true},   {Key::PageUp, 1, false},   {Key::PageUp, 2, false}};
    for (const Step& s : steps) {
        tap(s.key);
        game.frames(2);  // the key's frame asks for the change, the next physics step makes it
        EXPECT_EQ(bike->currentGear, s.gear) << keyName(s.key);
        EXPECT_EQ(bike->NeutralGear, s.neutral) << keyName(s.key);
        // Longer than the wait after an up-shift, so the next key is judged by its place in the
        // gear order and not refused for coming too soon.
        game.seconds(1.1);
    }
    // Up-shifts stop at the last gear.
    for (int g = 0; g < 10; ++g) {
        // The result is ignored on purpose: once the last gear is reached the remaining calls are
        // refused, and the check below looks at where the gears ended.
        bike->ShiftUp();
        game.seconds(1.05);
    }
    EXPECT_EQ(bike->currentGear, bike->bikeSetting.gears);

    // In neutral the throttle revs the engine and does not move the car; reverse backs it up.
    while (!bike->NeutralGear) {
        bike->ShiftDown();
        // Just past the tenth of a second a down-shift blocks the next change, so each turn of the
        // loop gets one gear lower until neutral.
        game.seconds(0.12);
    }
    hold(*bike, 3, 1);
    EXPECT_LT(std::abs(bike->forwardSpeed()), 2);
    EXPECT_GT(bike->revs(), 0.5f);
    bike->ShiftDown();
    // The throttle is positive here, unlike with automatic gears, where the brake does the
    // reversing. In gear 0 it drives the car backwards, hence the negative forward speed.
    hold(*bike, 3, 1);
    EXPECT_EQ(bike->currentGear, 0);
    EXPECT_LT(bike->forwardSpeed(), -5);
}

TEST_F(BikeControlTest, NitroClearlyBoostsAndTheHandBrakeSlidesTheBack) {
    BikeControl* plain = spawn(8, {0, 0, 0});
    hold(*plain, 4, 1);
    const float without = plain->speed;
    // The first car is switched off before the second runs, and both use the same vehicle and the
    // same 4 s of full throttle, so nitro is what sets them apart.
    plain->gameObject().setActive(false);
    BikeControl* boosted = spawn(8, {40, 0, 0});
    hold(*boosted, 4, 1, 0, false, true);
    EXPECT_GT(boosted->speed, without * 1.25f);
    EXPECT_GE(game.audio().timesPlayed("nitroClip"), 1);

    // At speed, a hard turn with the hand brake yaws the car much further than without it.
    auto headingChange = [&](bool handBrake, float x) {
        BikeControl* bike = spawn(8, {x, 0, 0});
        hold(*bike, 3, 1);
        // The heading is read after 3 s of straight acceleration, so both runs enter the turn at
        // speed and only the turn itself is measured.
        const float before = bike->transform().eulerAngles().y;
        hold(*bike, 0.8f, 0, 1, handBrake);
        float turned = bike->transform().eulerAngles().y - before;
        // Headings wrap at 360: going from 350 to 20 gives -330, and adding 360 yields the real 30
        // degrees. This holds for a right turn of less than a full circle.
        if (turned < 0) turned += 360;
        bike->gameObject().setActive(false);
        return turned;
    };
    const float grip = headingChange(false, 80);
    const float slide = headingChange(true, 120);
    EXPECT_GT(slide, grip + 10) << grip << "° against " << slide << "°";
}

TEST_F(BikeControlTest, TouchInputsTurnTheWheelGraduallyAndInactiveControlIgnoresThem) {
    BikeControl* bike = spawn(0);
    bike->input.steer = 1;
    game.frames(5);
    // Five frames at one physics step each give 5 × 0.07 = 0.35, although the input asks for full
    // steering at once.
    EXPECT_NEAR(bike->steering(), 0.35f, 1e-4f) << "0.07 per physics step";
    bike->input.throttle = 0;
    bike->input.brake = 0.6f;
    game.frames(1);
    EXPECT_FLOAT_EQ(bike->throttle(), -0.6f) << "the brake pedal is a negative throttle";
    // The brake input stays at 0.6, so both pedals are down and the result shows which one counts.
    bike->input.throttle = 0.4f;
    game.frames(1);
    EXPECT_FLOAT_EQ(bike->throttle(), 0.4f) << "the race pedal wins while it is not 0";

    // The pedals and the steering input still hold their earlier values. The zeros below must come
    // from the switched-off control, which also drops the steering at once rather than step by
    // step.
    bike->activeControl = false;
    bike->input.nitro = bike->input.handBrake = true;
    game.frames(1);
    EXPECT_EQ(bike->throttle(), 0);
    EXPECT_EQ(bike->steering(), 0);
    EXPECT_FALSE(bike->nitro() || bike->handBrake());
}

TEST_F(BikeControlTest, SimpleModeDrivesFromTheKeyboardAxes) {
    // The test sets controlMode 1 and presses keys, leaving the input fields alone, so whatever
    // the car does comes from the keyboard.
    BikeControl* bike = spawn(0, {0, 0, 0}, [](BikeControl& b) { b.controlMode = 1; });
    keys({{Op::KeyDown, Key::Up}, {Op::KeyDown, Key::Right}, {Op::KeyDown, Key::RightShift}});
    game.frames(2);
    // Two frames at 0.1 a step allow 0.2 at most. The small extra is for float rounding.
    EXPECT_LE(bike->steering(), 0.2f + 1e-4f) << "at most 0.1 per step";
    game.seconds(2);
    EXPECT_GT(bike->throttle(), 0.9f);
    EXPECT_TRUE(bike->nitro());
    EXPECT_GT(bike->speed, 10);
    EXPECT_GT(bike->transform().position().x, 0.5f) << "turning right";
}

// ---- centre of mass, roll freeze and the rider ---------------------------------------------------

TEST_F(BikeControlTest, RollIsFrozenUntilTheRiderCrashesAndTheCentreOfMassFollowsThePedals) {
    BikeControl* bike = spawn(6);
    bike->input.throttle = 1;
    game.frames(1);
    // Throttle on selects accelCenter. Letting go selects brakeCenter one frame later, even though
    // the brake isn't pressed.
    EXPECT_EQ(bike->body()->centerOfMass(), bike->bikeSetting.accelCenter);
    bike->input.throttle = 0;
    game.frames(1);
    EXPECT_EQ(bike->body()->centerOfMass(), bike->bikeSetting.brakeCenter);

    // A hard shove on one side: the frozen roll keeps it flat.
    bike->body()->setAngularVelocity(bike->transform().forward() * 6.0f);
    game.frames(30);
    EXPECT_TRUE(rollOf(*bike) < 2 || rollOf(*bike) > 358) << rollOf(*bike);

    // Knocked into a lean (as a hit can leave it), it settles back onto its four wheels by itself.
    bike->transform().setEulerAngles({0, 0, 12});
    game.frames(1);
    // Still leaning after one frame shows that the 12 degrees were really applied and that the
    // levelling takes time instead of snapping upright.
    EXPECT_GT(rollOf(*bike), 5);
    game.seconds(1.5);
    EXPECT_TRUE(rollOf(*bike) < 1 || rollOf(*bike) > 359) << rollOf(*bike);
    EXPECT_EQ(bike->groundedWheels(), 4);

    auto* rider = bike->rider->getComponent<RiderAnimation>();
    rider->PlyerDead();
    EXPECT_TRUE(bike->crashed());
    game.frames(1);
    EXPECT_EQ(bike->body()->centerOfMass(), glm::vec3(0));
    // The same shove as before the crash. This time the roll is free and the body must leave the
    // flat range within ten frames.
    bike->body()->setAngularVelocity(bike->transform().forward() * 6.0f);
    game.frames(10);
    const float roll = rollOf(*bike);
    EXPECT_TRUE(roll > 5 && roll < 355) << "it rolls now: " << roll;

    rider->EnablePlayer();
    EXPECT_FALSE(bike->crashed());
    // Seating the rider must put the freeze back, otherwise the next shove would tip a vehicle
    // that is being ridden.
    EXPECT_EQ(bike->body()->rotationFreeze(), engine::FreezeRotationZ);
}

TEST_F(BikeControlTest, TheRiderIsThrownWithACrashSoundAndSeatedAgain) {
    BikeControl* bike = spawn(7);
    GameObject* figure = bike->rider;
    auto* rider = figure->getComponent<RiderAnimation>();
    // The seat and the car's mass are noted before the throw, because seating the rider again has
    // to restore both exactly.
    const glm::vec3 seat = figure->transform().localPosition();
    const float carMass = bike->body()->mass();

    rider->PlyerDead();
    EXPECT_EQ(game.audio().timesPlayed("crashClip"), 1);
    EXPECT_EQ(figure->transform().parent(), nullptr);
    game.seconds(1);
    EXPECT_GT(glm::length(figure->transform().position() - bike->transform().position()), 2) << "thrown clear";
    rider->PlyerDead();
    EXPECT_EQ(game.audio().timesPlayed("crashClip"), 1) << "once thrown, a second crash does nothing";

    rider->EnablePlayer();
    EXPECT_EQ(figure->transform().parent(), &bike->transform());
    EXPECT_EQ(figure->transform().localPosition(), seat);
    game.frames(10);
    // Ten frames would be enough for a figure still moved by physics to drift away from its seat.
    EXPECT_EQ(figure->transform().localPosition(), seat) << "seated, it no longer falls";
    EXPECT_FLOAT_EQ(bike->body()->mass(), carMass);

    // Once the level is over, a crash must leave the rider seated. The flag has to be cleared
    // again before the next throw, which would otherwise do nothing.
    level.over = true;
    rider->PlyerDead();
    EXPECT_FALSE(rider->isThrown()) << "the level has ended";

    // Thrown, and then the car is gone: the figure stays where it fell.
    level.over = false;
    rider->PlyerDead();
    // The figure outlives the car because the throw took it out of the car's hierarchy. Seating it
    // afterwards has no vehicle to go back to and must leave it as it is.
    game.world().destroy(&bike->gameObject());
    game.frames(2);
    rider->EnablePlayer();
    EXPECT_TRUE(rider->isThrown());
    EXPECT_EQ(figure->transform().parent(), nullptr);
}

// ---- recovery, reset, rims, sounds ---------------------------------------------------------------

// Lying still on its side or roof, held there or fallen there after a crash (nothing then holds its
// roll): set upright in the first frame past 3 s of lying, lifted 3 units, its heading kept.
TEST_F(BikeControlTest, OnItsSideOrRoofAtRestItIsSetUprightInTheFirstFramePastThreeSeconds) {
    const float frame = skyway::test::physicsFrames().frameTime;
    struct Case {
        const char* how;
        glm::vec3 angles;
        bool heldStill;
    };
    // The headings of 70, -40 and 90 degrees are there so that a reset which turned the vehicle to
    // a default heading would be noticed.
    const Case cases[] = {{"held on its roof", {0, 70, 180}, true},
                          {"held on its side", {0, -40, 90}, true},
                          {"fallen onto its roof", {0, 90, 180}, false}};
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        BikeControl* bike = spawn(1, {x += 20, 0, 0}, nullptr, false);
        // A kinematic body stays at the angle it is given. In the last case the rider is thrown
        // instead, which frees the roll, so the body lies there under real physics.
        if (c.heldStill) bike->body()->setKinematic(true);
        else bike->rider->getComponent<RiderAnimation>()->PlyerDead();
        bike->transform().setEulerAngles(c.angles);
        // Frame by frame, counting the time it lies as the rule does, so the frame that sets it
        // upright is the one looked at.
        glm::vec3 before{0};
        float heading = 0, lying = 0;
        bool upright = false;
        for (int i = 0; i < 400 && !upright; ++i) {
            // Position and heading are taken before each frame, so when the loop ends they
            // describe the last moment before the vehicle was set upright.
            before = bike->transform().position();
            heading = bike->transform().eulerAngles().y;
            game.frames(1);
            const float roll = rollOf(*bike);
            upright = roll < 1 || roll > 359;
            // Time is added while the roll is between the bounds and dropped to 0 outside them. At
            // speed 5 or more the line is skipped and the time stands still. The extra 0.01 keeps
            // an angle rounded around exactly 60 or 300 from counting.
            if (!upright && bike->speed < 5) lying = roll > 60.01f && roll < 299.99f ? lying + frame : 0;
        }
        ASSERT_TRUE(upright) << "never set upright";
        EXPECT_LE(lying, 3) << "not before 3 s";
        // Together the two checks pin down the frame: the time before it was at most 3 s, and one
        // more frame passes 3 s.
        EXPECT_GT(lying + frame, 3) << "in the first frame past 3 s";
        // A held body moves by the lift alone, so its height is exact. A fallen one also moves a
        // little under physics in that frame, hence the wider tolerance.
        EXPECT_NEAR(bike->transform().position().y, before.y + 3, c.heldStill ? 1e-4f : 0.05f) << "lifted";
        EXPECT_NEAR(bike->transform().eulerAngles().y, heading, 0.5f) << "heading kept";
        EXPECT_EQ(bike->autoResetTimer, 0);
        bike->gameObject().setActive(false);
    }
}

TEST_F(BikeControlTest, RecoveryBoundsAndASlidingVehicleKeepsItsTime) {
    // Exactly 60° and 300° of roll never count as lying on the side.
    for (float roll : {60.0f, 300.0f}) {
        BikeControl* bike = spawn(1, {roll, 0, 0}, nullptr, false);
        bike->body()->setKinematic(true);  // held at that roll
        bike->transform().setEulerAngles({0, 0, roll});
        // Starting from 2 s shows that the time is cleared, not merely left alone. If these bounds
        // counted as lying down, the 4 s below would be enough to set the vehicle upright and
        // change its roll.
        bike->autoResetTimer = 2;
        game.seconds(4);
        EXPECT_EQ(bike->autoResetTimer, 0) << roll;
        EXPECT_NEAR(rollOf(*bike), roll, 0.01f);
        bike->gameObject().setActive(false);
    }
    // On its side at speed 5 or more: the time it had is kept, nothing is added.
    BikeControl* bike = spawn(1, {-30, 0, 0}, nullptr, false);
    bike->body()->setKinematic(true);
    bike->transform().setEulerAngles({0, 0, 90});
    game.frames(1);
    bike->autoResetTimer = 1.5f;
    bike->speed = 6;  // kinematic: the drive model leaves the read-out alone
    // With the 1.5 s already there, 2 more seconds would pass the limit if they counted, so an
    // unchanged timer shows that sliding adds nothing.
    game.seconds(2);
    EXPECT_FLOAT_EQ(bike->autoResetTimer, 1.5f);
    bike->speed = 0;
    game.seconds(1.6);
    EXPECT_NEAR(rollOf(*bike), 0, 0.01f) << "1.5 s + 1.6 s is past 3 s";
}

TEST_F(BikeControlTest, ResetBikeActsAtMostOnceEveryTwoSeconds) {
    struct Case {
        double apart;
        int resets;
    };
    // Calls 1 s apart count once, a lift of 3. Calls exactly 2 s apart count twice, a lift of 6,
    // so the limit itself is already long enough.
    for (const Case c : {Case{1.0, 1}, Case{2.0, 2}}) {
        BikeControl* bike = spawn(2, {c.apart * 20, 0, 0});
        bike->body()->setKinematic(true);  // it stays where the resets put it
        const float y0 = bike->transform().position().y;
        bike->ResetBike();
        game.seconds(c.apart);
        bike->ResetBike();
        EXPECT_NEAR(bike->transform().position().y, y0 + 3.0f * static_cast<float>(c.resets), 0.01f) << c.apart;
        bike->gameObject().setActive(false);
    }
}

TEST_F(BikeControlTest, TheJKeyCyclesTheRimsOnBothAxles) {
    // The record mounts rim 2, yet the first press must show rim 0: the key runs through the
    // catalogue from its start and doesn't go on from the rim in the record.
    writeRecord(catalogue.vehicles[4].fileName, 2, 1, 1);
    BikeControl* bike = spawn(4);
    for (size_t n = 0; n < catalogue.rims.size(); ++n) {
        tap(Key::J);
        game.frames(2);
        for (GameObject* axle : {bike->bikeWheels.wheelFront, bike->bikeWheels.wheelBack}) {
            // A single child means the previous rim, including the one from the record, was taken
            // off before the next was mounted.
            ASSERT_EQ(axle->transform().childCount(), 1);
            EXPECT_EQ(axle->transform().child(0)->gameObject().name, catalogue.rims[n].name);
        }
    }
    tap(Key::J);  // past the end: the last rim comes off and nothing goes on
    game.frames(2);
    EXPECT_EQ(bike->bikeWheels.wheelFront->transform().childCount(), 0);
    EXPECT_EQ(bike->i, static_cast<int>(catalogue.rims.size()) + 1);
}

TEST_F(BikeControlTest, EngineHumFollowsTheRevsAndDisableSoundsSilencesIt) {
    BikeControl* bike = spawn(9);
    auto* hum = bike->engineSounds->getComponent<AudioSource>();
    ASSERT_TRUE(hum->isPlaying());
    // The idle pitch is read before any throttle, since the check is on how far the revs raise it
    // and not on a fixed value.
    const float idle = hum->pitch();
    hold(*bike, 2, 1);
    EXPECT_GT(hum->pitch(), idle + 0.2f);
    bike->DisableSounds();
    EXPECT_FALSE(bike->engineSounds->activeSelf());
    // Switching off the sound object must also stop the source on it, so both the object and the
    // playback are checked.
    EXPECT_FALSE(hum->isPlaying());
}

}  // namespace
