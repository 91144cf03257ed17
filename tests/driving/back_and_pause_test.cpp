// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// Back and pause in a level, through the real driving scene: every key and button that pauses, the
// countdown, the game losing focus, a tap on the fly-by, and a video that isn't there.
#include "tests/driving/driving_fixture.h"

#include "engine/engine.h"
#include "engine/render/mesh_renderer.h"
#include "src/gameplay/level_info.h"
#include "engine/ui/navigation.h"
#include "sdk/vehicle_physics/follow_camera.h"
#include "src/core/toast.h"

using namespace skyway;
using namespace skyway::test;

namespace {

// Sends scripted input, focus changes and direct calls to a running level, then checks its state,
// panels, cameras and sound. press() hands the engine one script line and runs three frames, so
// the checks after it see the result. Two clocks matter: until() measures game time from the
// level's start, which stands still in a pause, while game->seconds() goes on. A paused test
// therefore has to wait with game->seconds() or game->frames(). The mark of 9.5 s lies after GO,
// when the driving controls have appeared.
struct BackAndPauseTest : DrivingTest {
    // One script line ("key_tap Escape") in the next frame, and a frame after it.
    void press(const std::string& what) {
        std::string error;
        auto script = engine::InputScript::parse("@" + std::to_string(game->engine().clock().frameCount() + 1) + " " +
                                                     what + "\n",
                                                 error);
        // A failed ASSERT leaves only press(), not the test that called it, so later checks may
        // then fail as well.
        ASSERT_TRUE(script) << error;
        game->engine().setInputScript(std::move(*script));
        game->frames(3);
    }
    engine::NullWindow& window() { return static_cast<engine::NullWindow&>(game->engine().window()); }
    engine::RecordingAudio& audio() { return game->audio(); }
    std::string focused() {
        // Navigation may have nothing focused; the placeholder name makes a comparison fail
        // readably instead of dereferencing null.
        auto* f = engine::UiNavigation::of(game->engine()).focused();
        return f ? f->gameObject().name : "<none>";
    }
};

TEST_F(BackAndPauseTest, EscapeTheBackButtonBStartAndPPauseAndResume) {
    start();
    until(9.5);
    ASSERT_EQ(gm()->gameState, GameState::Start);
    // Each way must both pause and resume, which brings every round back to Start for the next
    // one.
    for (const char* way : {"key_tap Escape", "pad_tap B", "pad_tap Back", "key_tap P", "pad_tap Start"}) {
        SCOPED_TRACE(way);
        press(way);
        EXPECT_EQ(gm()->gameState, GameState::Paused);
        EXPECT_TRUE(shown(gm()->pausePanel));
        EXPECT_FALSE(shown(gm()->gameplayPanel));
        EXPECT_EQ(engine::Time::timeScale(), 0);
        EXPECT_EQ(focused(), "Resume") << "the pause panel's first button";
        press(way);
        EXPECT_EQ(gm()->gameState, GameState::Start) << "again: resumed";
        EXPECT_TRUE(shown(gm()->gameplayPanel));
        EXPECT_EQ(engine::Time::timeScale(), 1);
    }
    // On the pause panel the keys work its buttons: Home is two steps down.
    press("key_tap Escape");
    // This first Down leaves the focus on Resume, so it takes three presses to move two steps.
    press("key_tap Down");  // shows the ring
    press("key_tap Down");
    press("key_tap Down");
    EXPECT_EQ(focused(), "Home");
    press("key_tap Return");
    // Choosing Home replaces the driving scene, so from here on the test asks the scene manager
    // and no longer touches gm().
    game->frames(2);
    EXPECT_EQ(game->engine().scenes().activeSceneName(), "home");
}

TEST_F(BackAndPauseTest, PausedInTheCountdownTheControlsStillWaitForGo) {
    start();
    until(3.2);
    press("key_tap Escape");
    EXPECT_EQ(gm()->gameState, GameState::Paused);
    const double paused = game->engine().clock().time();
    // The fixture's own seconds() would wait for game time that cannot advance here, and run into
    // its frame limit.
    game->seconds(5);
    EXPECT_DOUBLE_EQ(game->engine().clock().time(), paused) << "the count stands still";
    press("key_tap Escape");
    EXPECT_FALSE(shown(gm()->gameplayPanel)) << "not before GO";
    // The five paused seconds do not count towards this mark, so GO still falls between 8.8 and
    // 9.3.
    until(8.8);
    EXPECT_FALSE(shown(gm()->gameplayPanel));
    until(9.3);
    EXPECT_TRUE(shown(gm()->gameplayPanel));
    // A finished level does not pause.
    gm()->LevelComplete();
    press("key_tap Escape");
    EXPECT_EQ(gm()->gameState, GameState::Complete);
    EXPECT_FALSE(shown(gm()->pausePanel));
}

TEST_F(BackAndPauseTest, LosingFocusPausesTheLevelAndAllSoundAndComingBackStaysPaused) {
    start();
    until(9.5);
    window().setFocused(false);
    game->frames(2);
    EXPECT_EQ(gm()->gameState, GameState::Paused);
    EXPECT_TRUE(shown(gm()->pausePanel));
    EXPECT_TRUE(audio().paused());
    window().setFocused(true);
    // Ten frames with the focus back give an unwanted resume time to show itself.
    game->frames(10);
    EXPECT_EQ(gm()->gameState, GameState::Paused) << "never resumes driving by itself";
    EXPECT_FALSE(audio().paused()) << "the sound comes back with the game";
    // Paused already: losing focus again changes nothing; resuming is the player's.
    window().setFocused(false);
    game->frames(2);
    window().setFocused(true);
    game->frames(2);
    EXPECT_EQ(gm()->gameState, GameState::Paused);
    // Goes through the real button rather than gm()->Resume(); click() also returns false if the
    // console logs an error.
    ASSERT_TRUE(click("Canvas/PausePanel/Panel/Resume"));
    EXPECT_EQ(gm()->gameState, GameState::Start);
}

TEST_F(BackAndPauseTest, ATapSkipsTheFlyByAndTheCountGoesOn) {
    start();
    until(2.0);
    auto* flyBy = gm()->followCamera->gameObject().getComponent<sdk::FlyByAnimator>();
    // The fly-by and the chase camera sit on the same object and take turns: one is enabled while
    // the other is off.
    ASSERT_TRUE(flyBy->enabled());
    ASSERT_FALSE(gm()->followCamera->enabled());
    press("pointer_down 640 400");
    // A separate press() puts the release three frames after the touch, so the two never share a
    // frame.
    press("pointer_up 640 400");
    EXPECT_FALSE(flyBy->enabled());
    EXPECT_TRUE(gm()->followCamera->enabled()) << "the chase camera at once";
    until(3.5);
    EXPECT_FALSE(flyBy->enabled()) << "the later shots are skipped too";
    EXPECT_TRUE(shown(&gm()->countDown->transform().child(1)->gameObject())) << "the 3-2-1 stays";
    EXPECT_FALSE(shown(gm()->gameplayPanel));
    until(9.5);
    EXPECT_TRUE(shown(gm()->gameplayPanel));
}

TEST_F(BackAndPauseTest, AVideoThatIsNotThereSaysSo) {
    start({.level = testLevel(3)});
    // start() switches this flag on for the dispatcher it creates, so it has to be cleared
    // afterwards.
    ShowAdsController::Instance()->showRewardedAdsFlag = false;  // no videos today
    // Leaves room for the countdown, over by 9.3 s, and the level's 3 s limit.
    until(13.5);
    ASSERT_EQ(gm()->gameState, GameState::Failed);
    // The panel may appear later than the Failed state, hence the wait of up to 400 frames.
    ASSERT_TRUE(game->runUntil([&] { return shown(gm()->missionFailPanel); }, 400));
    ASSERT_NE(Toast::instance, nullptr);
    // Rules out an earlier toast, so the one seen below comes from the click.
    EXPECT_FALSE(Toast::instance->showing());
    ASSERT_TRUE(click("Canvas/MissionFailPanel/Panel/SkipLevel"));
    EXPECT_TRUE(Toast::instance->showing());
    EXPECT_EQ(Toast::instance->text(), "No video available right now");
    game->seconds(3);
    EXPECT_FALSE(Toast::instance->showing()) << "for a moment only";
    EXPECT_EQ(gm()->gameState, GameState::Failed) << "and nothing else changed";
}

}  // namespace

namespace {

TEST_F(BackAndPauseTest, TheFinishedVehicleStandsOnThePodiumWithItsWheelsOnTop) {
    start();
    until(9.5);
    gm()->LevelComplete();
    seconds(1);
    auto* end = gm()->levelInfo->finishPoint->getComponent<EndPointScript>();
    ASSERT_TRUE(end && end->carEndPos);
    // Starts above any real height; if no mesh were found it would stay infinite and fail the
    // final check.
    float lowest = INFINITY;
    for (auto* r : car()->getComponentsInChildren<engine::MeshRenderer>()) {
        const glm::mat4 m = r->transform().localToWorld();
        // The three bits of k pick the high or low side per axis: k = 5 takes high x, low y, high
        // z. All eight corners are needed because a rotated box can have any of them lowest.
        for (int k = 0; k < 8; ++k) {
            const glm::vec3 lo = r->mesh->boundsMin, hi = r->mesh->boundsMax;
            lowest = std::min(lowest, glm::vec3(m * glm::vec4(k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z, 1)).y);
        }
    }
    EXPECT_NEAR(lowest, end->carEndPos->transform().position().y, 0.02f) << "on the podium, not sunk into it";
}

}  // namespace
