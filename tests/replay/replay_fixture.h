// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// Whole runs of the game in this process, as `skyway` runs them: boot, then a level driven by the
// autopilot at a frame time of the test's choosing (its recording is what the data folder keeps),
// or a recording re-simulated headless to its end.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/ui/ui_system.h"
#include "sdk/ads/ad_mediation.h"
#include "src/core/stored_keys.h"
#include "src/gameplay/autopilot.h"
#include "src/gameplay/game_manager.h"
#include "src/replay/replay_player.h"
#include "src/replay/run_store.h"
#include "src/scenes/boot_scene.h"
#include "src/scenes/driving_scene.h"
#include "src/scenes/home_scene.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_game.h"

namespace skyway::test {

struct LiveRun {
    std::optional<RunRecording> recording;  // the data folder's last run
    std::optional<AutopilotResult> result;
};

struct Drive {
    int mode = 0, level = 0;
    float frameTime = 1.0f / 60;
    // Runs before boot, with the engine made (another first scene, say).
    std::function<void(engine::Engine&)> before{};
    // After every frame of the run.
    std::function<void(engine::Engine&)> eachFrame{};
};

inline void clearRunStatics() {
    GameManager::runChoice.reset();
    GameManager::watching.reset();
    GameManager::returnToPanel.reset();
    ReplayPlayer::request.reset();
    setFirstPlayableScene(homeSceneName);
}

inline LiveRun driveLevel(const Drive& d) {
    LiveRun out;
    TempFolder data;
    {
        HeadlessGame game({d.frameTime, data.path()});
        engine::Engine& engine = game.engine();
        registerGameScenes(engine.scenes());
        startLevelAfterBoot(LevelChoice{d.mode, d.level, 0});
        startAutopilot(engine);
        if (d.before) d.before(engine);
        engine.scenes().loadScene("boot");
        for (int frame = 0; frame < 60 * 300 && !Autopilot::result && !engine.quitting(); ++frame) {
            engine.runFrame();
            if (d.eachFrame) d.eachFrame(engine);
        }
        out.result = Autopilot::result;
    }
    sdk::AdMediation::shared().reset();
    clearRunStatics();
    std::string why;
    out.recording = loadRunRecording(RunStore(data.path()).lastRunFile(), why);
    EXPECT_TRUE(out.recording) << why;
    return out;
}

// Re-simulates `run` headless, as `skyway replay FILE --headless` does.
inline ReplayVerdict replayHeadless(const RunRecording& run, float frameTime = 1.0f / 60) {
    std::optional<ReplayVerdict> verdict;
    {
        HeadlessGame game({.frameTime = frameTime, .dataFolder = {}});
        engine::Engine& engine = game.engine();
        registerGameScenes(engine.scenes());
        std::string why;
        if (!watchRun(std::make_shared<const RunRecording>(run), WatchOrigin::CommandLine, false, why))
            return {false, "refused: " + why};
        ReplayPlayer::request->verify = true;
        ReplayPlayer::verdict.reset();
        setFirstPlayableScene(drivingSceneName);
        engine.preferences().setInt(keys::kIsConsentSetted, 1);
        engine::UiSystem::of(engine).setDrawsWhenHeadless(false);
        engine.scenes().loadScene("boot");
        for (int frame = 0; frame < 60 * 300 && !ReplayPlayer::verdict && !engine.quitting(); ++frame) engine.runFrame();
        verdict = ReplayPlayer::verdict;
    }
    sdk::AdMediation::shared().reset();
    clearRunStatics();
    return verdict.value_or(ReplayVerdict{false, "no verdict"});
}

}  // namespace skyway::test
