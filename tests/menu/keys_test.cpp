// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// The menus without a pointer, through the real scenes: Back on every panel, a new player's whole
// first run by keys alone and by a controller alone, rebinding, and settings that outlast a restart.
#include <functional>
#include <sstream>

#include "engine/ui/navigation.h"
#include "sdk/vehicle_physics/drive_controls.h"
#include "src/core/database_manager.h"
#include "src/core/stored_keys.h"
#include "src/core/toast.h"
#include "src/gameplay/drive_bindings.h"
#include "src/gameplay/game_manager.h"
#include "src/localization/localization_manager.h"
#include "src/ui/settings.h"
#include "tests/menu/menu_fixture.h"

using namespace skyway;
using namespace skyway::test;

namespace {

struct KeysTest : MenuTest {
    TempFolder data;
    // The game anew on this test's own save folder (a restart keeps it), its scenes as SetUp has them.
    void launch() {
        game.~HeadlessGame();
        new (&game) HeadlessGame({.dataFolder = data.path()});
        SetUp();
    }
    // Scrolls the bindings list so that row `i` comes first.
    void showBindingRow(int i) {
        auto* list = find("Canvas/ControlsPanel/Panel/Bindings")->getComponent<engine::ScrollRect>();
        list->content->anchoredPosition = {0, 66.0f * static_cast<float>(i)};
        game.frames(1);
    }
    void key(const std::string& k) { play("+1 key_tap " + k); }
    void pad(const std::string& b) { play("+1 pad_tap " + b); }
    std::string focused() {
        auto* f = engine::UiNavigation::of(game.engine()).focused();
        return f ? f->gameObject().path() : "<none>";
    }
    template <class Pred>
    void until(Pred done, int frames = 3000) {
        ASSERT_TRUE(game.runUntil(done, frames));
    }
};

TEST_F(KeysTest, BackOnEveryMenuPanelGoesWhereItsOwnBackGoes) {
    answeredBefore();
    boot();
    ASSERT_EQ(scene(), "home");
    struct Step {
        const char* open;   // widgets clicked to get there ("" none)
        const char* shown;  // the panel Back is pressed on
        const char* after;  // shown after Back
        bool stays = false; // the panel stays under what Back opened
    };
    const Step steps[] = {
        {"", "Canvas/MainPanel", "Canvas/QuitPanel", true},  // the main menu asks before quitting
        {"", "Canvas/QuitPanel", "Canvas/MainPanel"},        // and Back on the question says no
        {"Canvas/MainPanel/Play", "Canvas/ModePanel", "Canvas/MainPanel"},
        {"Canvas/MainPanel/Play Canvas/ModePanel/MegaRamps", "Canvas/VehicleSelectionPanel", "Canvas/ModePanel"},
        {"Canvas/ModePanel/MegaRamps Canvas/VehicleSelectionPanel/Continue", "Canvas/LevelSelectionPanel",
         "Canvas/VehicleSelectionPanel"},
        {"Canvas/VehicleSelectionPanel/Upgrades", "Canvas/UpgradesPanel", "Canvas/VehicleSelectionPanel"},
        {"Canvas/VehicleSelectionPanel/Customize", "Canvas/MainCustomizationPanel", "Canvas/VehicleSelectionPanel"},
        {"Canvas/VehicleSelectionPanel/Customize Canvas/MainCustomizationPanel/Paint", "Canvas/BodyPaintPanel",
         "Canvas/MainCustomizationPanel"},
        {"Canvas/MainCustomizationPanel/Rims Canvas/RimsPanel/Apply", "Canvas/RimsPanel/ConfirmationPanel",
         "Canvas/RimsPanel"},
        {"", "Canvas/RimsPanel", "Canvas/MainCustomizationPanel"},
        {"", "Canvas/MainCustomizationPanel", "Canvas/VehicleSelectionPanel"},
        {"", "Canvas/VehicleSelectionPanel", "Canvas/ModePanel"},
        {"", "Canvas/ModePanel", "Canvas/MainPanel"},
        {"Canvas/MainPanel/Store", "Canvas/StorePanel", "Canvas/MainPanel"},
        {"Canvas/MainPanel/Achievements", "Canvas/AchievementsPanel", "Canvas/MainPanel"},
        {"Canvas/MainPanel/Settings", "Canvas/SettingsPanel", "Canvas/MainPanel"},
        {"Canvas/MainPanel/Settings Canvas/SettingsPanel/Panel/Controls", "Canvas/ControlsPanel", "Canvas/SettingsPanel"},
        {"", "Canvas/SettingsPanel", "Canvas/MainPanel"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.shown) + " after " + s.open);
        std::istringstream clicks(s.open);
        for (std::string id; clicks >> id;) ASSERT_TRUE(click(id)) << id;
        game.frames(12);
        ASSERT_TRUE(shown(s.shown));
        key("Escape");
        EXPECT_EQ(shown(s.shown), s.stays);
        EXPECT_TRUE(shown(s.after));
    }
    EXPECT_FALSE(game.engine().quitting());
    // Back on the main menu and Yes on the question ends the game.
    key("Escape");
    ASSERT_TRUE(shown("Canvas/QuitPanel"));
    EXPECT_EQ(focused(), "Canvas/QuitPanel/Panel/No") << "the safe answer first";
    key("Left");
    key("Left");
    key("Return");
    EXPECT_TRUE(game.engine().quitting());
}

// A new player's first launch to a finished level of Mega Ramps and back to the menu, pressing only
// `press` (Return, or a controller's A), driving with `drive` held and backing out with `back`.
void firstRun(KeysTest& t, const std::string& press, const std::string& driveDown, const std::string& driveUp,
              const std::string& back) {
    t.boot();
    ASSERT_TRUE(t.shown("Consent/Panel"));
    EXPECT_EQ(t.focused(), "Consent/Panel/Dialog/Allow");
    t.play("+1 " + press);
    t.until([&] { return t.scene() == "home"; });
    t.game.frames(2);
    ASSERT_TRUE(t.shown("Canvas/PolicyPanel"));
    EXPECT_EQ(t.focused(), "Canvas/PolicyPanel/Panel/Accept");
    t.play("+1 " + press);
    // The first day's reward waits on the calendar: claimed, then Back closes it.
    t.game.frames(12);
    ASSERT_TRUE(t.shown("Canvas/DailyRewardsPanel/Dialog"));
    EXPECT_EQ(t.focused(), "Canvas/DailyRewardsPanel/Dialog/Panel/Claim");
    const int coins = t.prefs().getInt(keys::kCoins);
    t.play("+1 " + press);
    t.game.frames(12);
    EXPECT_GT(t.prefs().getInt(keys::kCoins), coins);
    t.play("+1 " + back);
    t.game.frames(4);
    ASSERT_FALSE(t.shown("Canvas/DailyRewardsPanel/Dialog"));
    const std::pair<const char*, const char*> steps[] = {
        {"Canvas/MainPanel/Play", "Canvas/ModePanel"},
        {"Canvas/ModePanel/MegaRamps", "Canvas/VehicleSelectionPanel"},
        {"Canvas/VehicleSelectionPanel/Continue", "Canvas/LevelSelectionPanel"},
        {"Canvas/LevelSelectionPanel/Levels/Content/Level 1", "Canvas/LoadingPanel"},
    };
    for (const auto& [focus, next] : steps) {
        SCOPED_TRACE(focus);
        t.game.frames(12);
        EXPECT_EQ(t.focused(), focus) << "each panel opens on its first button";
        t.play("+1 " + press);
        t.game.frames(2);
        ASSERT_TRUE(t.shown(next));
    }
    t.game.seconds(2);
    t.play("+1 " + press);  // the loading screen's tap
    t.until([&] { return t.scene() == "driving" && GameManager::instance && GameManager::instance->levelReady(); });
    GameManager* gm = GameManager::instance;
    t.play("+1 " + driveDown);  // held through the countdown, it drives from GO
    t.until([&] { return gm->gameState != GameState::Start; }, 60 * 60);
    ASSERT_EQ(gm->gameState, GameState::Complete) << "the level is finished with the throttle held from GO (lives left: " << gm->lives << ")";
    t.play("+1 " + driveUp);
    const std::string buttons = "Canvas/MissionCompletePanel/Panel/LevelCompleteButtons";
    t.until([&] { return t.shown(buttons); }, 60 * 30);
    t.game.frames(2);
    EXPECT_EQ(t.focused(), buttons + "/Next");
    t.play("+1 " + back);
    t.until([&] { return t.scene() == "home"; }, 60);
    t.game.frames(3);
    EXPECT_TRUE(t.shown("Canvas/MainPanel"));
    EXPECT_EQ(t.prefs().getInt(keys::kRiveRaduLevelsUnlocked), 1) << "the next level is open";
    EXPECT_GT(t.prefs().getInt(keys::kCoins), coins);
}

TEST_F(KeysTest, ANewPlayerGetsFromFirstLaunchToAFinishedLevelAndBackWithKeysOnly) {
    standInDriving = false;
    launch();  // the game's own driving scene
    firstRun(*this, "key_tap Return", "key_down W", "key_up W", "key_tap Escape");
    EXPECT_EQ(errors(), 0);
}

TEST_F(KeysTest, ANewPlayerGetsFromFirstLaunchToAFinishedLevelAndBackWithAControllerOnly) {
    standInDriving = false;
    launch();
    firstRun(*this, "pad_tap A", "pad_axis TriggerRight 1", "pad_axis TriggerRight 0", "pad_tap B");
    EXPECT_EQ(errors(), 0);
}

TEST_F(KeysTest, ARebindingSurvivesARestartAndAConflictSwaps) {
    launch();
    answeredBefore();
    boot();
    ASSERT_TRUE(click("Canvas/MainPanel/Settings"));
    ASSERT_TRUE(click("Canvas/SettingsPanel/Panel/Controls"));
    const std::string list = "Canvas/ControlsPanel/Panel/Bindings/Content/";
    // Throttle's first key: by keys, down to the list and into the row.
    ASSERT_TRUE(click(list + "Throttle/Key0"));
    EXPECT_EQ(text(list + "Throttle/Key0/Label"), "\u2026") << "listening";
    EXPECT_EQ(text("Canvas/ControlsPanel/Panel/Hint"), "Press a key");
    key("Escape");
    EXPECT_EQ(text(list + "Throttle/Key0/Label"), "W") << "Escape stops listening and keeps the key";
    EXPECT_TRUE(shown("Canvas/ControlsPanel")) << "and does not close the page";
    ASSERT_TRUE(click(list + "Throttle/Key0"));
    key("T");
    EXPECT_EQ(text(list + "Throttle/Key0/Label"), "T");
    // The brake takes T: the throttle gets the brake's S.
    ASSERT_TRUE(click(list + "Brake/Key0"));
    key("T");
    EXPECT_EQ(text(list + "Brake/Key0/Label"), "T");
    EXPECT_EQ(text(list + "Throttle/Key0/Label"), "S");
    // A controller input: nitro on A; the throttle's trigger moves to the hand brake.
    showBindingRow(3);
    ASSERT_TRUE(click(list + "Nitro/Pad"));
    EXPECT_EQ(text("Canvas/ControlsPanel/Panel/Hint"), "Press a controller button");
    pad("A");
    ASSERT_TRUE(click(list + "HandBrake/Pad"));
    play("+1 pad_axis TriggerRight 1\n+2 pad_axis TriggerRight 0");
    EXPECT_EQ(text(list + "Nitro/Pad/Label"), "A");
    EXPECT_EQ(text(list + "HandBrake/Pad/Label"), "RT");
    EXPECT_EQ(text(list + "Throttle/Pad/Label"), "X");

    // Restarted: the same bindings, in the page and for driving.
    launch();
    boot();
    const DriveBindings b = DriveBindings::load(prefs());
    EXPECT_EQ(b.key(DriveAction::Throttle, 0), engine::Key::S);
    EXPECT_EQ(b.key(DriveAction::Brake, 0), engine::Key::T);
    EXPECT_EQ(b.key(DriveAction::Throttle, 1), engine::Key::Up) << "the second keys as they were";
    EXPECT_EQ(b.pad(DriveAction::Nitro), PadInput::ofButton(engine::ControllerButton::A));
    EXPECT_EQ(b.pad(DriveAction::Throttle), PadInput::ofButton(engine::ControllerButton::X));
    ASSERT_TRUE(click("Canvas/MainPanel/Settings"));
    ASSERT_TRUE(click("Canvas/SettingsPanel/Panel/Controls"));
    EXPECT_EQ(text(list + "Brake/Key0/Label"), "T");
    ASSERT_TRUE(click("Canvas/ControlsPanel/Panel/ResetDefaults"));
    EXPECT_EQ(text(list + "Brake/Key0/Label"), "S");
    EXPECT_EQ(DriveBindings::load(prefs()), DriveBindings::defaults());
}

TEST_F(KeysTest, EverySettingIsAsTheRestartFindsIt) {
    launch();
    answeredBefore();
    boot();
    auto& window = static_cast<engine::NullWindow&>(game.engine().window());
    window.resize({1024, 768});  // the player resized the window
    game.frames(2);
    ASSERT_TRUE(click("Canvas/MainPanel/Settings"));
    ASSERT_TRUE(click("Canvas/SettingsPanel/Panel/Low"));
    find("Canvas/SettingsPanel/Panel/Sound")->getComponent<engine::Slider>()->setValue(0.3f);
    ASSERT_TRUE(click("Canvas/SettingsPanel/Panel/Fullscreen"));
    ASSERT_TRUE(click("Canvas/SettingsPanel/Panel/Language"));
    ASSERT_TRUE(click("Canvas/SettingsPanel/Panel/Language/List/Content/Item 4"));
    ASSERT_TRUE(click("Canvas/SettingsPanel/Panel/Controls"));
    ASSERT_TRUE(click("Canvas/ControlsPanel/Panel/Steering"));
    find("Canvas/ControlsPanel/Panel/TiltSensitivity")->getComponent<engine::Slider>()->setValue(4);

    // What the game is like after the restart, from the first frame of the menu.
    struct Check {
        const char* setting;
        std::function<bool(HeadlessGame&)> holds;
    };
    const Check checks[] = {
        {"quality Low", [](HeadlessGame& g) { return g.engine().renderer().qualityLevel() == 0; }},
        {"volume 0.3", [](HeadlessGame& g) { return std::abs(g.engine().masterVolume() - 0.3f) < 1e-4f; }},
        {"fullscreen", [](HeadlessGame& g) { return g.engine().window().fullscreen(); }},
        {"window 1024x768", [](HeadlessGame& g) { return g.engine().window().size() == glm::ivec2(1024, 768); }},
        {"German", [](HeadlessGame&) { return LocalizationManager::Instance() && LocalizationManager::Instance()->currentLanguage == 4; }},
        {"steering wheel", [](HeadlessGame&) { return currentControlScheme() == 2; }},
        {"tilt 4", [](HeadlessGame&) { return std::abs(sdk::DriveControls::tiltSensitivity - 4) < 1e-4f; }},
    };
    // Put back as a fresh run has them, so that the restart has all to do.
    applyControlScheme(0);
    sdk::DriveControls::tiltSensitivity = sdk::DriveControls::kDefaultTiltSensitivity;
    launch();
    for (const Check& c : checks) EXPECT_FALSE(c.holds(game)) << "before: " << c.setting;
    boot();
    ASSERT_EQ(scene(), "home");
    for (const Check& c : checks) EXPECT_TRUE(c.holds(game)) << c.setting;
    EXPECT_EQ(text("Canvas/MainPanel/Play/Label"), "Spielen");
    // And the panel shows them chosen.
    ASSERT_TRUE(click("Canvas/MainPanel/Settings"));
    EXPECT_TRUE(shown("Canvas/SettingsPanel/Panel/LowHover"));
    EXPECT_TRUE(find("Canvas/SettingsPanel/Panel/Fullscreen")->getComponent<engine::Toggle>()->isOn());
    EXPECT_EQ(errors(), 0);
    applyControlScheme(0);
    sdk::DriveControls::tiltSensitivity = sdk::DriveControls::kDefaultTiltSensitivity;
}

TEST_F(KeysTest, AStoreVideoOrAPageThatCannotOpenSaysSo) {
    answeredBefore();
    boot();
    ASSERT_NE(Toast::instance, nullptr);
    ASSERT_TRUE(click("Canvas/MainPanel/Store"));
    ASSERT_TRUE(click("Canvas/StorePanel/Panel/WatchVideo"));  // nothing loaded yet
    EXPECT_TRUE(Toast::instance->showing());
    EXPECT_EQ(Toast::instance->text(), "No video available right now");
    game.seconds(3);
    EXPECT_FALSE(Toast::instance->showing());
    ASSERT_TRUE(click("Canvas/StorePanel/Panel/Close"));
    // No more-games page is set in this build's settings: refused, and the player told.
    if (DatabaseManager::instance) DatabaseManager::instance->moreGamesURL.clear();
    ASSERT_TRUE(click("Canvas/MainPanel/MoreGames"));
    EXPECT_TRUE(Toast::instance->showing());
    EXPECT_EQ(Toast::instance->text(), "Could not open the page");
}

}  // namespace

// The developers' clock button shows only in a testing run and moves the calendar clock a day on.
TEST_F(KeysTest, DeveloperButtonsShowOnlyInATestingRun) {
    launch();
    answeredBefore();
    boot();
    ASSERT_TRUE(shown("Canvas/MainPanel"));
    EXPECT_EQ(find("Canvas/MainPanel/DeveloperPanel"), nullptr);
    game.~HeadlessGame();
    new (&game) HeadlessGame({.dataFolder = data.path(), .testing = true});
    SetUp();
    boot();
    EXPECT_TRUE(shown("Canvas/MainPanel/DeveloperPanel"));
    const auto offset = game.engine().wallClock().offset();
    ASSERT_TRUE(click("Canvas/MainPanel/DeveloperPanel/ClockPlusDay"));
    EXPECT_EQ(game.engine().wallClock().offset() - offset, std::chrono::hours(24));
}
