// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// A recorded run re-simulates to its own end: the same step, the same outcome and the vehicle at the
// same position to the last bit, however the frames fell while it was driven and while it is
// replayed, after whatever scenes came before, with the pauses it had. Change one step and it
// ends elsewhere.
#include <cmath>

#include "tests/replay/replay_fixture.h"

#include "engine/physics/physics_world.h"
#include "src/gameplay/bike_control.h"

using namespace skyway;
using namespace skyway::test;

namespace {

GameManager* level() { return GameManager::instance; }

}  // namespace

TEST(Replay, AutopilotRunsOnThreeLevelsReplayToTheirOwnEnd) {
    // Driven at three frame rates (steps per frame 0 to 2, 1, 0 or 1), replayed at a fourth.
    const struct { int mode, level; float frameTime; } runs[] = {{0, 2, 1.0f / 60}, {1, 5, 1.0f / 25}, {0, 9, 1.0f / 144}};
    for (const auto& r : runs) {
        const LiveRun live = driveLevel({.mode = r.mode, .level = r.level, .frameTime = r.frameTime});
        ASSERT_TRUE(live.result && live.result->complete) << "mode " << r.mode << " level " << r.level;
        ASSERT_TRUE(live.recording);
        const RunRecording& run = *live.recording;
        EXPECT_EQ(run.outcome, RunRecording::Outcome::Complete);
        EXPECT_EQ(run.mode, r.mode);
        EXPECT_EQ(run.level, r.level);
        EXPECT_NEAR(run.raceSeconds(), live.result->time, 1e-9) << "the autopilot's time is the recording's";
        EXPECT_EQ(run.inputs.size(), static_cast<size_t>(run.endStep));
        EXPECT_FALSE(run.checkpoints.empty());

        const ReplayVerdict verdict = replayHeadless(run, 1.0f / 50);
        EXPECT_TRUE(verdict.matches) << verdict.line;
        EXPECT_NE(verdict.line.find("time=" + [&] {
            char t[16];
            std::snprintf(t, sizeof t, "%.2f", run.raceSeconds());
            return std::string(t);
        }()), std::string::npos) << verdict.line;
    }
}

TEST(Replay, OneStepAlteredEndsElsewhere) {
    const LiveRun live = driveLevel({.mode = 0, .level = 1});
    ASSERT_TRUE(live.recording);
    RunRecording changed = *live.recording;
    DriveInput& step = changed.inputs.at(static_cast<size_t>(changed.raceStartStep + 150));
    step.steer = step.steer > 0 ? step.steer - 0.3f : step.steer + 0.3f;
    const ReplayVerdict verdict = replayHeadless(changed);
    EXPECT_FALSE(verdict.matches) << verdict.line;
    EXPECT_EQ(verdict.line.rfind("replay: differs from the recording", 0), 0u) << verdict.line;
}

TEST(Replay, APauseInTheRunIsReplayedWhereItWas) {
    // Paused for a second of real time mid-race: the vehicle is switched off and on (its wheels'
    // state and spin are lost), which the replay must repeat at the same step to end the same.
    int pausedAt = -1;
    int frames = 0;
    const LiveRun live = driveLevel({.mode = 0, .level = 3, .eachFrame = [&](engine::Engine&) {
        GameManager* gm = level();
        if (!gm || gm->raceStartStep < 0) return;
        if (pausedAt < 0 && gm->levelStep() > gm->raceStartStep + 400) {
            gm->Pause();
            pausedAt = gm->levelStep();
        } else if (pausedAt >= 0 && gm->gameState == GameState::Paused && ++frames == 60) {
            gm->Resume();
        }
    }});
    ASSERT_TRUE(live.result && live.result->complete);
    ASSERT_TRUE(live.recording);
    EXPECT_EQ(live.recording->pauses, std::vector<int>{pausedAt});
    const ReplayVerdict verdict = replayHeadless(*live.recording);
    EXPECT_TRUE(verdict.matches) << verdict.line;

    RunRecording unpaused = *live.recording;
    unpaused.pauses.clear();
    EXPECT_FALSE(replayHeadless(unpaused).matches) << "the pause changes where the run goes";
}

TEST(Replay, ALevelDrivenAfterAnotherReplaysFromAFreshStart) {
    // Another level first, driven for a while, then this one (as Next or Restart would): nothing the
    // first left behind (in the physics above all) reaches the run.
    int frames = 0;
    const LiveRun live = driveLevel({.mode = 1, .level = 2, .before = [](engine::Engine&) {
        GameManager::runChoice = LevelChoice{0, 7, 3};
    }, .eachFrame = [&](engine::Engine& engine) {
        if (++frames == 900) {
            GameManager::runChoice = LevelChoice{1, 2, 0};
            engine.scenes().loadScene(drivingSceneName);
        }
    }});
    ASSERT_TRUE(live.recording);
    const ReplayVerdict verdict = replayHeadless(*live.recording);
    EXPECT_TRUE(verdict.matches) << verdict.line;
}

TEST(Replay, FallsAndTheirRespawnsReplayAtTheirSteps) {
    // Steered off the course twice: each fall blacks the screen, types its line and puts the
    // vehicle back on its checkpoint, all at steps of their own, which the replay must hit.
    const LiveRun live = driveLevel({.mode = 0, .level = 4, .frameTime = 1.0f / 45, .eachFrame = [](engine::Engine&) {
        GameManager* gm = level();
        if (!gm || gm->raceStartStep < 0 || gm->isInFallDown) return;
        const int race = gm->levelStep() - gm->raceStartStep;
        if ((race > 300 && race < 450) || (race > 1100 && race < 1250)) gm->SteerInput(1);
    }});
    ASSERT_TRUE(live.recording);
    ASSERT_GE(live.recording->falls, 1) << "the vehicle went over the edge";
    const ReplayVerdict verdict = replayHeadless(*live.recording);
    EXPECT_TRUE(verdict.matches) << verdict.line;
}
