// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// A whole level driven with the keyboard through the real input path (keys → drive buttons →
// the level controller's relays → the vehicle), on the shipped content.
#include "tests/driving/driving_fixture.h"

#include <fstream>

#include "engine/engine.h"

using namespace skyway;
using namespace skyway::test;

// Holds W through an input script and checks that the throttle arrives at the vehicle. The first
// test loads a shipped level and presses the key after 560 frames, about 9.3 s at 60 frames a
// second, then samples the run each frame until the state leaves Start. The second uses the small
// test level and presses during the countdown, so the key is already down when the drive buttons
// appear.
TEST_F(DrivingTest, HoldingTheThrottleDrivesTheFirstLevelOverItsJumpToTheFinish) {
    std::ifstream file(std::filesystem::path(SKYWAY_ASSETS_DIR) / "levels/riveradu_01.json");
    start({.level = nlohmann::json::parse(file), .prefs = [](DatabaseManager& db) { db.SetGenericInt("IsRated", 1); }});
    std::string error;
    auto script = engine::InputScript::parse("@" + std::to_string(game->engine().clock().frameCount() + 560) + " key_down W\n", error);
    ASSERT_TRUE(script) << error;
    game->engine().setInputScript(std::move(*script));
    until(9.5);
    EXPECT_EQ(gm()->bikeScript->input.throttle, 1) << "the key reaches the vehicle through the relays";
    float highest = 0, farthest = 0;
    // Latched, because the time scale is back to 1 long before the run ends.
    bool slowMotion = false;
    // The result is not checked: if 3600 frames pass first, the state is still Start and the
    // Complete check below fails, printing the distance reached.
    game->runUntil([&] {
        highest = std::max(highest, car()->transform().position().y);
        farthest = std::max(farthest, car()->transform().position().z);
        slowMotion = slowMotion || engine::Time::timeScale() < 1;
        return gm()->gameState != GameState::Start;
    }, 60 * 60);
    EXPECT_TRUE(slowMotion) << "the jump zone slowed time";
    EXPECT_EQ(gm()->lives, 2) << "no fall; highest " << highest << ", farthest " << farthest;
    EXPECT_EQ(gm()->gameState, GameState::Complete) << "farthest " << farthest << " after " << sinceStart() << " s";
    EXPECT_GE(db->GetCoins(), 250) << "the reward (and whatever coins lay on the line)";
}

TEST_F(DrivingTest, AThrottleHeldThroughTheCountdownDrivesFromGo) {
    start();
    std::string error;
    // Thirty frames are half a second, well before the check at 1 s that the panel is still
    // hidden.
    auto script = engine::InputScript::parse("@" + std::to_string(game->engine().clock().frameCount() + 30) + " key_down W\n", error);
    ASSERT_TRUE(script) << error;
    game->engine().setInputScript(std::move(*script));
    until(1);
    ASSERT_FALSE(shown(gm()->gameplayPanel)) << "still counting down";
    until(9.5);
    EXPECT_EQ(gm()->bikeScript->input.throttle, 1) << "the key went down before the drive buttons came on";
    auto padColor = [&](const char* name) {
        return game->world().findByPath(std::string("Canvas/GameplayPanel/") + name)->getComponent<engine::Image>()->color;
    };
    // The brake pad serves as the unpressed reference, which only means something while both pads
    // share one resting colour.
    EXPECT_NE(padColor("RaceButtonPad"), padColor("BrakeButtonPad")) << "the held pad lights up";
}
