// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// The first Mega Ramps level forgives a beginner: the whole game from boot on a fresh save, the
// default vehicle, and nothing but the throttle, held from before GO to the end, lands the mega
// ramp on its wheels and reaches the finish without a fall.
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/input/input_script.h"
#include "sdk/ads/ad_mediation.h"
#include "src/core/stored_keys.h"
#include "src/gameplay/game_manager.h"
#include "src/scenes/boot_scene.h"
#include "src/scenes/home_scene.h"
#include "tests/support/test_game.h"

using namespace skyway;
using namespace skyway::test;

namespace {

struct ThrottleRun {
    GameState end = GameState::Start;
    int lives = 0;
    std::string trace;  // where it was, twice a second
};

// Mode `mode`'s first level with the throttle key going down `delay` frames after the level is
// built (before GO: the countdown takes longer than that).
ThrottleRun holdTheThrottle(int mode, int delay) {
    ThrottleRun out;
    {
        HeadlessGame game;
        engine::Engine& engine = game.engine();
        engine.preferences().setInt(keys::kIsConsentSetted, 1);
        engine.preferences().setInt(keys::kPrivacyPolicy, 1);
        registerGameScenes(engine.scenes());
        startLevelAfterBoot(LevelChoice{mode, 0, std::nullopt});
        engine.scenes().loadScene("boot");
        EXPECT_TRUE(game.runUntil([] { return GameManager::instance && GameManager::instance->levelReady(); }, 600));
        if (GameManager* gm = GameManager::instance) {
            std::string error;
            auto script = engine::InputScript::parse(
                "@" + std::to_string(engine.clock().frameCount() + delay) + " key_down W\n", error);
            EXPECT_TRUE(script) << error;
            if (script) engine.setInputScript(std::move(*script));
            long frame = 0;
            game.runUntil([&] {
                if (gm->bikeObj) {
                    const glm::vec3 p = gm->bikeObj->transform().position();
                    if (++frame % 30 == 0) {
                        char line[120];
                        std::snprintf(line, sizeof line, "%.1f s: (%.1f, %.1f, %.1f) heading %.0f, %d lives\n",
                                      frame / 60.0, p.x, p.y, p.z, gm->bikeObj->transform().eulerAngles().y, gm->lives);
                        out.trace += line;
                    }
                }
                return gm->gameState != GameState::Start;
            }, 60 * 90);
            out.end = gm->gameState;
            out.lives = gm->lives;
        }
    }
    sdk::AdMediation::shared().reset();
    GameManager::runChoice.reset();
    setFirstPlayableScene(homeSceneName);
    return out;
}

}  // namespace

TEST(FirstLevel, HoldingOnlyTheThrottleLandsTheMegaRampAndFinishesWithoutAFall) {
    // Held from before GO, and from a few frames after it (the car meets the physics steps at other
    // moments): every run lands.
    for (int delay : {1, 600, 609, 618, 627}) {
        SCOPED_TRACE("throttle from frame " + std::to_string(delay));
        const ThrottleRun run = holdTheThrottle(0, delay);
        EXPECT_EQ(run.lives, 2) << "a fall\n" << run.trace;
        EXPECT_EQ(run.end, GameState::Complete) << run.trace;
    }
}
