// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// Watching the run just finished, on the real driving scene: Replay on its complete panel plays it
// back (slow motion, coins, checkpoints and all) to the very end it had, at any speed, standing
// still or jumping about, paying nothing; Back brings the complete panel again as it was.
#include "tests/driving/driving_fixture.h"

#include <bit>

#include "src/replay/replay_controls.h"
#include "src/replay/replay_player.h"
#include "src/replay/run_recorder.h"

using namespace skyway;
using namespace skyway::test;

namespace {

bool sameBits(glm::vec3 a, glm::vec3 b) {
    return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
           std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y) &&
           std::bit_cast<std::uint32_t>(a.z) == std::bit_cast<std::uint32_t>(b.z);
}

class WatchTest : public DrivingTest {
protected:
    void TearDown() override {
        GameManager::watching.reset();
        GameManager::returnToPanel.reset();
        ReplayPlayer::request.reset();
        DrivingTest::TearDown();
    }

    // Full throttle down the strip (both coins, both checkpoints, the slow-motion jump, the finish),
    // then the complete panel.
    void finishTheStrip() {
        start({.prefs = [](DatabaseManager& db) { db.isTesting = true; }});
        ASSERT_TRUE(game->runUntil([&] {
            if (gm()->gameState == GameState::Start) gm()->RaceInput(1);
            return gm()->gameState == GameState::Complete;
        }, 3000));
        ASSERT_TRUE(game->runUntil([&] { return shown(gm()->levelCompleteButtons); }, 3000));
        run = gm()->gameObject().getComponent<RunRecorder>()->finished();
        ASSERT_TRUE(run);
        ASSERT_EQ(run->outcome, RunRecording::Outcome::Complete);
        ASSERT_EQ(run->coins, 2);
        coins = db->GetCoins();
    }

    ReplayPlayer* player() const { return gm() ? gm()->gameObject().getComponent<ReplayPlayer>() : nullptr; }
    ReplayControls* controls() const {
        auto* panel = game->world().find("ReplayPanel");
        return panel ? panel->getComponent<ReplayControls>() : nullptr;
    }
    void settle() {
        ASSERT_TRUE(game->runUntil([&] { return player() && player()->ready() && !player()->seeking(); }, 3000));
    }

    std::shared_ptr<const RunRecording> run;
    int coins = 0;
};

}  // namespace

TEST_F(WatchTest, ReplayPlaysTheRunToItsOwnEndAndBackShowsThePanelAgain) {
    finishTheStrip();
    ASSERT_TRUE(click("Canvas/MissionCompletePanel/Panel/LevelCompleteButtons/Replay"));
    game->frames(1);
    ASSERT_NE(gm()->watched(), nullptr) << "the scene plays the run back";
    settle();
    EXPECT_EQ(player()->step(), run->raceStartStep) << "watching starts at the race start";
    EXPECT_FALSE(game->world().findByPath("Canvas/GameplayPanel/Pause")) << "no drive controls while watching";
    ASSERT_NE(controls(), nullptr);

    // Half speed: half the steps per second of game time.
    ASSERT_TRUE(click("Canvas/ReplayPanel/Bar/Slower"));
    EXPECT_EQ(player()->rate(), 0.5f);
    EXPECT_EQ(text(controls()->speedText), "0.5\u00D7");
    const int before = player()->step();
    game->frames(60);
    EXPECT_NEAR(player()->step() - before, 25, 1) << "one second at half speed";
    // Standing still.
    ASSERT_TRUE(click("Canvas/ReplayPanel/Bar/Play"));
    const int still = player()->step();
    game->frames(30);
    EXPECT_EQ(player()->step(), still);
    EXPECT_EQ(text(controls()->playText), "\u25B6");
    ASSERT_TRUE(click("Canvas/ReplayPanel/Bar/Play"));
    // The speeds stop at 0.25× and 4×.
    for (int i = 0; i < 6; ++i) player()->slower();
    EXPECT_EQ(player()->rate(), 0.25f);
    for (int i = 0; i < 9; ++i) player()->faster();
    EXPECT_EQ(player()->rate(), 4.0f);

    // To the end it had: the same step, the finish, the same place to the bit; nothing paid again.
    ASSERT_TRUE(game->runUntil([&] { return player()->ended(); }, 4000));
    ASSERT_TRUE(player()->replayedEnd());
    EXPECT_EQ(player()->replayedEnd()->outcome, RunOutcome::Complete);
    EXPECT_EQ(player()->replayedEnd()->step, run->endStep);
    EXPECT_TRUE(sameBits(player()->replayedEnd()->position, run->finalPosition));
    EXPECT_EQ(gm()->runCoins, 200) << "it picked up the same coins";
    EXPECT_EQ(db->GetCoins(), coins) << "watching pays nothing";
    EXPECT_FALSE(shown(gm()->missionCompletePanel));

    ASSERT_TRUE(click("Canvas/ReplayPanel/Back"));
    game->frames(1);
    EXPECT_EQ(gm()->watched(), nullptr);
    EXPECT_EQ(gm()->gameState, GameState::Complete);
    EXPECT_TRUE(shown(gm()->missionCompletePanel));
    EXPECT_TRUE(shown(gm()->levelCompleteButtons));
    EXPECT_EQ(text(gm()->levelCompleteRewardText), "500");
    EXPECT_EQ(text(gm()->coinsTextGameComplete), std::to_string(coins));
    EXPECT_TRUE(gm()->tripleRewardButton->interactable);
    game->frames(30);
    EXPECT_EQ(db->GetCoins(), coins) << "the panel shown again pays nothing";

    // And from there the run can be watched again (the kept last run).
    ASSERT_TRUE(click("Canvas/MissionCompletePanel/Panel/LevelCompleteButtons/Replay"));
    game->frames(1);
    EXPECT_NE(gm()->watched(), nullptr);
}

TEST_F(WatchTest, JumpingAboutLandsOnTheSameStepsAsPlayingThrough) {
    finishTheStrip();
    ASSERT_TRUE(click("Canvas/MissionCompletePanel/Panel/LevelCompleteButtons/Replay"));
    game->frames(1);
    settle();
    const int start = run->raceStartStep, span = run->endStep - start;
    player()->setPaused(true);  // it stays where each jump lands

    // Forward to a step: simulated up to it, exactly.
    player()->seek(start + 120);
    settle();
    EXPECT_EQ(player()->step(), start + 120);
    const glm::vec3 there = gm()->bikeObj->transform().position();

    // Back: the level again from its start, up to the step, then forward again: the same place.
    player()->seek(start + 40);
    game->frames(1);
    settle();
    EXPECT_EQ(player()->step(), start + 40);
    player()->seek(start + 120);
    settle();
    EXPECT_TRUE(sameBits(gm()->bikeObj->transform().position(), there));

    // The bar: a jump once it rests, to its share of the race.
    controls()->Scrubbed(0.5f);
    game->frames(2);
    EXPECT_EQ(player()->step(), start + 120) << "not while the bar is moving";
    game->seconds(0.3);
    settle();
    EXPECT_NEAR(player()->step(), start + span / 2, 1);
}
