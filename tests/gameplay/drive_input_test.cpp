// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// The one drive input: its 13-byte form, the vehicle taking it once per physics step, and a run
// driven from the keyboard replayed exactly from nothing but the values its physics steps took.
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/input/input_script.h"
#include "engine/scene/world.h"
#include "src/gameplay/bike_control.h"
#include "src/gameplay/drive_input.h"
#include "src/gameplay/test_track_level.h"
#include "src/scenes/test_track_scene.h"
#include "tests/gameplay/drive_fixture.h"

using skyway::BikeControl;
using skyway::DriveInput;
using skyway::TestTrack;

namespace {

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(DriveInputTest, ItsBytesGiveBackExactlyTheValueTheyWereWrittenFrom) {
    DriveInput everything{0.75f, 1, -1, true, true, true, true, true};
    DriveInput odd{std::numeric_limits<float>::denorm_min(), -0.0f, 0.1f, false, true, false, true, false};
    DriveInput onlyReset;
    onlyReset.reset = true;
    for (const DriveInput& in : {DriveInput{}, everything, odd, onlyReset}) {
        const auto back = DriveInput::fromBytes(in.toBytes());
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, in);
        EXPECT_TRUE(sameBits(back->throttle, in.throttle) && sameBits(back->brake, in.brake) &&
                    sameBits(back->steer, in.steer))
            << "bit for bit, so a replay steers exactly as the run did";
    }
    // Fixed layout: little-endian floats, then the flags from the lowest bit up.
    const auto bytes = DriveInput{1, 0, 0, false, false, false, false, true}.toBytes();
    EXPECT_EQ(bytes[3], 0x3F);
    EXPECT_EQ(bytes[2], 0x80);
    EXPECT_EQ(bytes[12], 16);
}

TEST(DriveInputTest, BytesNoDriveInputWroteAreRefused) {
    auto unknownFlag = DriveInput{}.toBytes();
    unknownFlag[12] = 32;
    auto notANumber = DriveInput{}.toBytes();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::memcpy(&notANumber[4], &nan, 4);
    auto endless = DriveInput{}.toBytes();
    const float inf = std::numeric_limits<float>::infinity();
    std::memcpy(&endless[8], &inf, 4);
    for (const auto& bytes : {unknownFlag, notANumber, endless}) EXPECT_FALSE(DriveInput::fromBytes(bytes).has_value());
}

// ---- the vehicle takes it at its physics steps -----------------------------------------------

struct DriveInputStepTest : skyway::test::DriveFixture {};

TEST_F(DriveInputStepTest, ARequestWaitsForAPhysicsStepAndIsTakenByOneStepOnly) {
    BikeControl* bike = spawn(0);
    const float restingY = bike->transform().position().y;

    // With the clock stopped no physics step runs: the reset stays asked for and nothing moves.
    engine::Time::setTimeScale(0);
    bike->input.reset = true;
    bike->input.throttle = 1;
    game.frames(3);
    EXPECT_NEAR(bike->transform().position().y, restingY, 0.01f);
    EXPECT_TRUE(bike->input.reset);

    // The next step takes it (and what it drove with is kept), and the request is gone.
    engine::Time::setTimeScale(1);
    game.frames(1);
    EXPECT_NEAR(bike->transform().position().y, restingY + 3, 0.1f) << "set back up and lifted";
    EXPECT_FALSE(bike->input.reset);
    EXPECT_TRUE(bike->stepInput().reset);
    EXPECT_EQ(bike->stepInput().throttle, 1);
    EXPECT_EQ(bike->input.throttle, 1) << "pedals and steering stay until the controls change them";
    game.frames(1);
    EXPECT_FALSE(bike->stepInput().reset) << "one step only";
    EXPECT_EQ(bike->stepInput().throttle, 1);
}

// A run of the test track driven from the keyboard (held pads, the hand brake, nitro, the brake, a
// reset), then the same track driven again from the recorded values alone: the vehicle goes exactly
// the same way, so nothing but the drive input steered it.
//
// The probe is made with the scene, before the vehicle, so at every physics step it runs just before
// the vehicle's own step: it sees what the previous step drove with and where that step left the
// vehicle, and (replaying) hands the vehicle the value for the step about to run.
class StepProbe : public engine::Component {
public:
    std::vector<DriveInput> inputs;     // recorded, or to replay: one per vehicle step
    std::vector<glm::vec3> positions;   // where each vehicle step left it
    bool replay = false;
    const char* typeName() const override { return "StepProbe"; }

protected:
    void fixedUpdate() override {
        auto* track = dynamic_cast<TestTrack*>(TestTrack::current);
        BikeControl* bike = track ? track->bikeScript : nullptr;
        if (!bike) return;
        if (steps_ > 0) {
            positions.push_back(bike->transform().position());
            if (!replay) inputs.push_back(bike->stepInput());
        }
        if (replay) bike->input = steps_ < inputs.size() ? inputs[steps_] : DriveInput{};
        ++steps_;
    }

private:
    size_t steps_ = 0;
};

StepProbe* openTrack(skyway::test::HeadlessGame& game, int vehicle) {
    TestTrack::startVehicle = vehicle;
    StepProbe* probe = nullptr;
    game.engine().scenes().registerScene("probed", [&probe](engine::Scene& scene) {
        probe = scene.createObject("Probe")->addComponent<StepProbe>();
        skyway::buildTestTrackScene(scene);
    });
    game.engine().scenes().loadScene("probed");
    game.frames(1);
    TestTrack::startVehicle = 0;
    return probe;
}

TEST(DriveInputReplayTest, AKeyboardRunIsDrivenAgainExactlyFromTheValuesItsStepsTook) {
    constexpr int kVehicle = 5;
    constexpr int kFrames = 420;
    std::vector<DriveInput> recorded;
    std::vector<glm::vec3> driven;
    {
        skyway::test::HeadlessGame game{skyway::test::physicsFrames()};
        StepProbe* probe = openTrack(game, kVehicle);
        ASSERT_TRUE(probe);
        std::string error;
        const long f = static_cast<long>(game.engine().clock().frameCount());
        auto at = [f](long offset) { return "@" + std::to_string(f + offset) + " "; };
        auto script = engine::InputScript::parse(at(5) + "key_down W\n" + at(90) + "key_down A\n" + at(130) +
                                                     "key_up A\n" + at(150) + "key_down Space\n" + at(170) +
                                                     "key_up Space\n" + at(200) + "key_down F\n" + at(240) +
                                                     "key_up F\n" + at(260) + "key_up W\n" + at(280) + "key_down S\n" +
                                                     at(330) + "key_up S\n" + at(350) + "key_tap R\n",
                                                 error);
        ASSERT_TRUE(script) << error;
        game.engine().setInputScript(std::move(*script));
        game.frames(kFrames);
        recorded = probe->inputs;
        driven = probe->positions;
    }
    ASSERT_GT(recorded.size(), 400u);
    auto any = [&](auto pick) {
        for (const DriveInput& in : recorded)
            if (pick(in)) return true;
        return false;
    };
    EXPECT_TRUE(any([](const DriveInput& in) { return in.throttle == 1; })) << "W held the race pad";
    EXPECT_TRUE(any([](const DriveInput& in) { return in.steer < 0; })) << "A steered left";
    EXPECT_TRUE(any([](const DriveInput& in) { return in.handBrake; })) << "Space held the hand brake";
    EXPECT_TRUE(any([](const DriveInput& in) { return in.nitro; })) << "F lit the nitro";
    EXPECT_TRUE(any([](const DriveInput& in) { return in.brake > 0; })) << "S braked";
    EXPECT_TRUE(any([](const DriveInput& in) { return in.reset; })) << "R asked for a reset";
    ASSERT_GT(glm::length(driven.back() - driven.front()), 20.0f) << "the run went somewhere";

    // The same track, no keys at all: only the recorded values, step by step.
    skyway::test::HeadlessGame game{skyway::test::physicsFrames()};
    StepProbe* probe = openTrack(game, kVehicle);
    ASSERT_TRUE(probe);
    probe->replay = true;
    probe->inputs = recorded;
    ASSERT_TRUE(game.runUntil([&] { return probe->positions.size() >= driven.size(); }, kFrames + 20));
    size_t firstApart = driven.size();
    for (size_t i = 0; i < driven.size() && firstApart == driven.size(); ++i)
        if (probe->positions[i] != driven[i]) firstApart = i;
    EXPECT_EQ(firstApart, driven.size()) << "the replay left the recorded line at step " << firstApart << " of "
                                         << driven.size();
}

}  // namespace
