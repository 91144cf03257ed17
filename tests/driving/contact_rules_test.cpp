// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// The vehicle's contact rules on the real driving scene with real Bullet: hurdles and the wreck,
// bumper spacing, props, the jump's slow motion (also paused halfway), and the stabiliser.
#include "tests/driving/driving_fixture.h"

#include <algorithm>

#include "engine/engine.h"
#include "sdk/haptics/haptics.h"
#include "sdk/vehicle_physics/follow_camera.h"
#include "src/gameplay/slow_mo_camera.h"
#include "src/gameplay/stress_receiver.h"

using namespace skyway;
using namespace skyway::test;

class ContactRulesTest : public DrivingTest {
protected:
    // Sends the vehicle at `speed` m/s along z from `position`.
    void launch(glm::vec3 position, float speed) {
        placeCar(position, 0);
        car()->getComponent<engine::Rigidbody>()->setVelocity({0, 0, speed});
    }
    float trauma() const { return StressReceiver::instance ? StressReceiver::instance->_trauma : -1; }
    engine::GameObject& cameraObject() const { return gm()->followCamera->gameObject(); }
};

TEST_F(ContactRulesTest, TwoHurdlesInOneWreckCostOneChanceAndTheRiderIsSeatedAgain) {
    start();
    until(9.5);
    launch({20, 1.2f, 6}, 12);
    ASSERT_TRUE(game->runUntil([&] { return rules()->isCrashed; }, 120)) << "the first hurdle is hit";
    EXPECT_TRUE(rider()->isThrown());
    launch({20, 1.2f, 17}, -12);  // into the second hurdle, from the far side
    seconds(1);
    EXPECT_EQ(gm()->lives, 2) << "nothing costs a chance before the wreck's 3 s";
    seconds(2.1);
    EXPECT_EQ(gm()->lives, 1);
    EXPECT_TRUE(shown(gm()->blackScreen));
    seconds(1);
    EXPECT_FALSE(rider()->isThrown()) << "seated again 1 s after the fall was reported";
    seconds(1);
    EXPECT_FALSE(rules()->isCrashed) << "the respawn clears the wreck";
    EXPECT_NEAR(car()->transform().position().z, -6, 0.5);
    seconds(3);
    EXPECT_EQ(gm()->lives, 1) << "the second hurdle started no wreck of its own";
}

TEST_F(ContactRulesTest, AWreckWithNoChanceLeftLosesTheLevelAndTheRiderStaysThrown) {
    start();
    until(9.5);
    for (int fall = 0; fall < 2; ++fall) {
        placeCar({0, -40, 30});
        seconds(6);
    }
    ASSERT_EQ(gm()->lives, 0);
    launch({20, 1.2f, 6}, 12);
    ASSERT_TRUE(game->runUntil([&] { return rules()->isCrashed; }, 120));
    seconds(3.1);
    EXPECT_EQ(gm()->gameState, GameState::Failed);
    EXPECT_EQ(text(gm()->failReasonText), "You Lose");
    seconds(1.5);
    EXPECT_TRUE(rider()->isThrown());
}

TEST_F(ContactRulesTest, BumperReactsAtMostOnceInTwoSecondsAndPropsShake) {
    start();
    until(9.5);
    const int pulses = sdk::Haptics::pulseCount();
    launch({-20, 1.2f, 6}, 12);
    ASSERT_TRUE(game->runUntil([&] { return sdk::Haptics::pulseCount() > pulses; }, 120));
    EXPECT_GT(trauma(), 0.6f);
    // The noise passes through its lattice (no offset) once every twelve frames, so look at a few.
    float wobble = 0;
    for (int frame = 0; frame < 4; ++frame) {
        game->frames(1);
        wobble = std::max(wobble, glm::length(StressReceiver::instance->transform().localPosition()));
    }
    EXPECT_GT(wobble, 0.01f) << "the lens wobbles on its rig";
    const float firstHit = rules()->pinBallTimer;
    seconds(1.5);
    launch({-20, 1.2f, 6}, 12);
    seconds(0.4);
    EXPECT_EQ(sdk::Haptics::pulseCount(), pulses + 1) << "a hit 1.5 s after the last is ignored";
    EXPECT_EQ(rules()->pinBallTimer, firstHit);
    seconds(0.5);
    launch({-20, 1.2f, 6}, 12);
    ASSERT_TRUE(game->runUntil([&] { return sdk::Haptics::pulseCount() > pulses + 1; }, 120)) << "more than 2 s later";

    seconds(1.1);  // the shake has faded
    EXPECT_EQ(trauma(), 0);
    placeCar({10, 1, 10});
    EXPECT_EQ(sdk::Haptics::pulseCount(), pulses + 3);
    EXPECT_GT(trauma(), 0.6f) << "a prop shakes too";
    EXPECT_EQ(gm()->gameState, GameState::Start);
}

TEST_F(ContactRulesTest, JumpZonePlaysTwoGameSecondsOfSlowMotionAroundTheVehicle) {
    start();
    until(9.5);
    placeCar({0, 1, 40}, 2);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.35f);
    EXPECT_FALSE(gm()->followCamera->enabled());
    EXPECT_TRUE(cameraObject().getComponent<SlowMoCamera>()->enabled());
    EXPECT_EQ(cameraObject().transform().parent(), &car()->transform());
    const double real = game->engine().clock().unscaledTime();
    ASSERT_TRUE(game->runUntil([] { return engine::Time::timeScale() == 1; }, 1000));
    EXPECT_NEAR(game->engine().clock().unscaledTime() - real, 2 / 0.35, 0.1) << "about 5.7 s of real time";
    EXPECT_TRUE(gm()->followCamera->enabled());
    EXPECT_FALSE(cameraObject().getComponent<SlowMoCamera>()->enabled());
    EXPECT_EQ(cameraObject().transform().parent(), nullptr);
}

TEST_F(ContactRulesTest, PausingDuringAJumpFreezesItAndResumeRunsTheRestAtNormalSpeed) {
    start();
    until(9.5);
    placeCar({0, 1, 40}, 2);
    placeCar({0, 1, 50}, 1);  // through the zone
    game->seconds(1.4);  // real time: about half a game second of slow motion
    gm()->Pause();
    game->seconds(5);
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_EQ(cameraObject().transform().parent(), &car()->transform()) << "frozen mid-jump";
    gm()->Resume();
    EXPECT_EQ(engine::Time::timeScale(), 1) << "normal speed at once";
    const double real = game->engine().clock().unscaledTime();
    ASSERT_TRUE(game->runUntil([&] { return cameraObject().transform().parent() == nullptr; }, 1000));
    EXPECT_NEAR(game->engine().clock().unscaledTime() - real, 1.5, 0.15) << "the rest of the jump at normal speed";
    EXPECT_TRUE(gm()->followCamera->enabled());
}

TEST_F(ContactRulesTest, StabiliserPushesPitchBackOnlyInsideItsBands) {
    start();
    until(9.5);
    auto* body = car()->getComponent<engine::Rigidbody>();
    // The torque of one frame's update acts in the next physics step, which not every 60 Hz frame
    // has: pose the vehicle and let a few frames use up what the last pose queued, then start it
    // from rest again and read what a few frames of its own torque gave it.
    auto pitchSpinAfterAFrame = [&](float pitch) {
        for (int i = 0; i < 2; ++i) {
            car()->transform().setPosition({0, 40, 0});
            car()->transform().setRotation(engine::quatFromEuler({pitch, 0, 0}));
            body->setVelocity(glm::vec3(0));
            body->setAngularVelocity(glm::vec3(0));
            game->frames(3);
        }
        return body->angularVelocity().x;
    };
    const float up45 = pitchSpinAfterAFrame(45);
    const float down45 = pitchSpinAfterAFrame(315);
    EXPECT_GT(std::abs(up45), 0.001f);
    EXPECT_LT(up45 * down45, 0) << "the two bands push opposite ways";
    for (float edge : {5.0f, 10.0f, 80.0f, 90.0f, 280.0f, 350.0f})
        EXPECT_NEAR(pitchSpinAfterAFrame(edge), 0, 1e-3) << edge << "° gets no push";

    // It turns the vehicle back towards level, from either side.
    for (float pitch : {45.0f, 315.0f}) {
        pitchSpinAfterAFrame(pitch);
        game->frames(30);
        const float now = car()->transform().eulerAngles().x;
        const float offLevel = now > 180 ? 360 - now : now;
        EXPECT_LT(offLevel, 44.5f) << "from " << pitch << "° to " << now << "°";
    }

    // A nose-up spin is capped at 2 rad/s.
    car()->transform().setRotation(glm::quat(1, 0, 0, 0));
    body->setAngularVelocity({5, 0, 0});
    game->frames(1);
    EXPECT_LE(body->angularVelocity().x, 2.0f + 1e-3f);
}
