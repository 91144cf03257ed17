// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// What the data folder keeps: the last run always, a level's best only when a faster completed run
// comes, and never a half-written file, even when the game is killed in the middle of writing one.
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "src/replay/run_store.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_game.h"

using namespace skyway;
using namespace skyway::test;

namespace {

// A run of this game and physics on level `level` of RiveRadu, `raceSteps` long, its steering
// marked by `mark`.
RunRecording run(int raceSteps, RunRecording::Outcome outcome = RunRecording::Outcome::Complete, int level = 3,
                 float mark = 0.5f) {
    RunRecording r;
    r.gameVersion = SKYWAY_VERSION;
    r.physicsStep = 0.02f;
    r.physicsSubSteps = 2;
    r.level = level;
    r.outcome = outcome;
    r.raceStartStep = 10;
    r.endStep = 10 + raceSteps;
    r.inputs.assign(static_cast<size_t>(r.endStep), DriveInput{1, 0, mark});
    for (size_t i = 0; i < r.inputs.size(); i += 2) r.inputs[i].steer = -mark;  // a new value every step
    r.ghost.resize(RunRecording::ghostPoseCount(r.endStep, r.ghostInterval));
    return r;
}

std::optional<RunRecording> read(const std::filesystem::path& file) {
    std::string why;
    auto r = loadRunRecording(file, why);
    EXPECT_TRUE(r) << why;
    return r;
}

int raceStepsOf(const std::filesystem::path& file) {
    const auto r = read(file);
    return r ? r->raceSteps() : -1;
}

}  // namespace

TEST(RunStore, TheBestIsReplacedOnlyByAFasterCompletedRun) {
    HeadlessGame game;
    RunStore store(game.dataFolder());
    const auto best = store.bestRunFile(0, 3);
    EXPECT_EQ(best.filename(), "best-riveradu-03.run");
    EXPECT_EQ(store.bestRunFile(1, 12).filename(), "best-rarizoru-12.run");

    using O = RunRecording::Outcome;
    const struct Case {
        const char* what;
        RunRecording saved;
        bool newBest;
        int bestAfter;
    } cases[] = {
        {"the first completed run", run(1000), true, 1000},
        {"a slower one", run(1200), false, 1000},
        {"as fast", run(1000, O::Complete, 3, 0.25f), false, 1000},
        {"faster but out of lives", run(500, O::OutOfLives), false, 1000},
        {"faster but out of time", run(500, O::TimeUp), false, 1000},
        {"faster but left", run(500, O::Abandoned), false, 1000},
        {"another level's (its own first)", run(100, O::Complete, 4), true, 1000},
        {"faster", run(900), true, 900},
    };
    for (const Case& c : cases) {
        const SavedRun saved = store.save(c.saved);
        EXPECT_TRUE(saved.last) << c.what;
        EXPECT_EQ(saved.newBest, c.newBest) << c.what;
        EXPECT_EQ(raceStepsOf(best), c.bestAfter) << c.what;
        EXPECT_EQ(raceStepsOf(store.lastRunFile()), c.saved.raceSteps()) << c.what << ": the last run is kept whatever it was";
    }
    EXPECT_EQ(raceStepsOf(store.bestRunFile(0, 4)), 100);

    // A best this game cannot use (unreadable, another version's) gives way to any completed run.
    writeBytes(best, {1, 2, 3});
    EXPECT_FALSE(store.best(0, 3));
    EXPECT_TRUE(store.save(run(5000)).newBest);
    RunRecording old = run(10);
    old.gameVersion = "0.0.1";
    writeBytes(best, encodeRunRecording(old));
    EXPECT_FALSE(store.best(0, 3)) << "another version's best is not this game's to race";
    EXPECT_TRUE(store.save(run(4000)).newBest);
    EXPECT_EQ(raceStepsOf(best), 4000);
}

TEST(RunStore, AKillWhileTheBestIsWrittenLeavesTheBestBeforeIt) {
    TempFolder data;
    for (int attempt = 0; attempt < 4; ++attempt) {
        // The child keeps setting new bests (each faster, each a megabyte), until it is killed.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            HeadlessGame game({1.0f / 60, data.path()});
            RunStore store(data.path());
            for (int steps = 200000 - attempt * 1000;; steps -= 10) store.save(run(steps, RunRecording::Outcome::Complete, 3, 0.1f + attempt));
        }
        const auto best = RunStore(data.path()).bestRunFile(0, 3);
        for (int i = 0; i < 2000 && !std::filesystem::exists(best); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::this_thread::sleep_for(std::chrono::milliseconds(15 + 20 * attempt));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child was killed while writing";

        // The best there is a whole recording, one the child finished writing.
        const auto kept = read(best);
        ASSERT_TRUE(kept) << "attempt " << attempt;
        EXPECT_EQ(kept->outcome, RunRecording::Outcome::Complete);
        EXPECT_GT(kept->raceSteps(), 100000);

        // What the killed write left behind goes at the next start of a level.
        HeadlessGame game({1.0f / 60, data.path()});
        RunStore(data.path()).removeLeftovers();
        for (const auto& entry : std::filesystem::directory_iterator(data.path() / "replays"))
            EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
    }
}
