// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// The menu scene played through: the first run's questions, the stored defaults, the way from the
// main panel to a level and back, level locks and the row's glide, and the settings panel.
#include <filesystem>
#include <fstream>

#include "src/core/data_container.h"
#include "src/gameplay/game_manager.h"
#include "src/localization/localization_manager.h"
#include "src/scenes/home_scene.h"
#include "src/ui/level_selection.h"
#include "src/ui/settings.h"
#include "src/ui/store.h"
#include "tests/menu/menu_fixture.h"

using namespace skyway;
using skyway::test::DrivingStandIn;
using skyway::test::MenuTest;

namespace {

// The first run through the game's own driving scene.
struct FirstRunTest : MenuTest {
    FirstRunTest() { standInDriving = false; }
};

// One long pass in which each step lives on what the one before stored. ASSERT marks the steps the
// rest can't do without, such as the active scene or a panel about to be clicked; EXPECT marks
// values that may be wrong without stopping the run.
TEST_F(FirstRunTest, AnswersConsentAndPolicyThenPlaysLevelOneAndComesBackToTheMenu) {
    boot();
    // The consent question comes first, with the clock stopped, before the menu loads.
    EXPECT_EQ(scene(), "boot");
    EXPECT_TRUE(pressable("Consent/Panel/Dialog/Allow"));
    EXPECT_EQ(game.engine().clock().timeScale(), 0);
    // Frames go on while the question is open, but nobody answers: the boot scene has to hold, not
    // move on by itself after a while.
    game.frames(30);
    EXPECT_EQ(scene(), "boot");

    play("+1 click Consent/Panel/Dialog/Allow");
    game.frames(2);
    ASSERT_EQ(scene(), "home");
    EXPECT_EQ(prefs().getInt("ConsentValue"), 1);
    EXPECT_EQ(game.engine().clock().timeScale(), 1);
    // Then the privacy policy, over the main panel, with the defaults of a fresh install stored.
    EXPECT_TRUE(shown("Canvas/PolicyPanel"));
    EXPECT_FALSE(pressable("Canvas/MainPanel/Play")) << "the policy covers the main panel";
    // The -1 fallback tells a stored default from a missing key. It matters most for Controls,
    // whose default is 0.
    EXPECT_FLOAT_EQ(prefs().getFloat("Sound", -1), 1.0f);
    EXPECT_EQ(prefs().getInt("Controls", -1), 0);
    EXPECT_EQ(prefs().getInt("QualityLevel"), 3);
    // Stored quality runs from 1 to 3, the renderer's presets from 0 to 2, so a stored 3 has to
    // arrive here as 2.
    EXPECT_EQ(game.engine().renderer().qualityLevel(), 2);
    EXPECT_FALSE(shown("Consent/Panel"));

    // The first visit of the menu opens the daily reward's calendar: closed here.
    play("+1 click Canvas/PolicyPanel/Panel/Accept\n"
         "+2 click Canvas/DailyRewardsPanel/Dialog/Panel/Close\n"
         "+3 click Canvas/MainPanel/Play\n"
         "+5 click Canvas/ModePanel/MegaRamps\n"
         "+7 click Canvas/VehicleSelectionPanel/Continue");
    EXPECT_EQ(prefs().getInt("PrivacyPolicy"), 1);
    EXPECT_FALSE(shown("Canvas/PolicyPanel"));
    // Mega Ramps is mode 0, which is why the fallback is -1: a plain getInt couldn't show that the
    // card had written anything.
    EXPECT_EQ(prefs().getInt("Mode", -1), 0);
    ASSERT_TRUE(shown("Canvas/LevelSelectionPanel"));
    game.frames(12);
    // Level indices count from 0 while the widgets are named from 1, so level(0) is "Level 1".
    // With nothing finished yet it is the one level open.
    EXPECT_TRUE(pressable(level(0)));
    EXPECT_FALSE(pressable(level(1)));

    // A level: the loading screen counts up for the content's short wait and waits for a tap.
    play("+1 click " + level(0));
    EXPECT_EQ(prefs().getInt("CurrentLevel", -1), 0);
    ASSERT_TRUE(shown("Canvas/LoadingPanel"));
    // Read from the same content file the menu uses, so the timing below follows a changed wait;
    // the test itself insists on the two-second ceiling alone.
    const float wait = HomeContent::load(game.engine().assetsFolder()).loadingSeconds;
    EXPECT_LE(wait, 2.0f) << "quickly to the wheel";
    // Half the wait should read about 50%. The range of 40 to 55 leaves room for frames already
    // spent by the click and for rounding.
    game.seconds(wait / 2);
    // With a start position of 0, rfind can match at the very beginning only, so this is a "starts
    // with" check.
    EXPECT_EQ(text("Canvas/LoadingPanel/Value").rfind("LOADING...     ", 0), 0u);
    // "LOADING..." is 10 characters and five spaces follow, so the number starts at index 15; stoi
    // stops at the percent sign.
    const int percent = std::stoi(text("Canvas/LoadingPanel/Value").substr(15));
    EXPECT_GE(percent, 40);
    EXPECT_LE(percent, 55);
    // One and a half waits have now passed since the half-way check began counting, so the bar is
    // past its end and a scene change here could not have come from a tap.
    game.seconds(wait);
    EXPECT_EQ(scene(), "home") << "no tap yet";
    EXPECT_EQ(text("Canvas/LoadingPanel/Value"), "LOADING...     100%") << "the bar ends full";
    EXPECT_FLOAT_EQ(find("Canvas/LoadingPanel/Track/Bar")->getComponent<engine::Image>()->fillAmount, 1);
    EXPECT_EQ(DrivingStandIn::starts, 0);
    play("+1 click Canvas/LoadingPanel");
    ASSERT_EQ(scene(), "driving");
    EXPECT_EQ(DrivingStandIn::starts, 0) << "the game's own driving scene";
    EXPECT_EQ(prefs().getInt("Mode", -1), 0);
    EXPECT_EQ(prefs().getInt("CurrentLevel", -1), 0);
    EXPECT_EQ(prefs().getInt("CurrentVehicle", -1), 0);
    GameManager* drive = GameManager::instance;
    ASSERT_NE(drive, nullptr);
    ASSERT_TRUE(drive->levelReady());
    EXPECT_EQ(drive->currentMode, 0);
    EXPECT_EQ(drive->currentLevel, 0);
    EXPECT_EQ(drive->currentBike, 0);
    ASSERT_NE(drive->levelInfo, nullptr);
    // Copied out while the level is loaded, because it is compared again back on the menu, where
    // GameManager::instance is null and drive must no longer be read. It has to be above 0, or an
    // untouched balance of 0 would pass the coin checks below.
    const int reward = drive->levelInfo->levelReward;
    EXPECT_GT(reward, 0);

    // The finish is reached; the complete panel counts the reward up and offers Home.
    game.frames(30);
    drive->LevelComplete();  // what the finish gate reports
    EXPECT_EQ(drive->gameState, GameState::Complete);
    const std::string buttons = "Canvas/MissionCompletePanel/Panel/LevelCompleteButtons";
    // Waits for the buttons themselves instead of a fixed time, so the test doesn't depend on how
    // long the reward takes to count up. The limit of 60 * 30 = 1800 keeps a panel that never
    // finishes from hanging the run.
    ASSERT_TRUE(game.runUntil([&] { return shown(buttons); }, 60 * 30));
    // The buttons show after the count, so by now both labels must hold the full reward and not a
    // number on the way to it.
    EXPECT_EQ(drive->levelCompleteRewardText->text, std::to_string(reward));
    EXPECT_EQ(drive->coinsTextGameComplete->text, std::to_string(reward));
    play("+1 click " + buttons + "/Home");
    game.frames(3);
    ASSERT_EQ(scene(), "home");
    EXPECT_EQ(GameManager::instance, nullptr);
    EXPECT_EQ(game.engine().clock().timeScale(), 1);
    EXPECT_EQ(prefs().getInt("Coins"), reward);
    // Finishing level 0 raises the counter from 0 to 1. The counter is the index of the furthest
    // open level, so levels 0 and 1 can now be played.
    EXPECT_EQ(prefs().getInt("MegaLevelsUnlocked"), 1);
    EXPECT_FALSE(shown("Canvas/PolicyPanel")) << "accepted once, never asked again";
    EXPECT_TRUE(shown("Canvas/MainPanel"));
    // Every coin label on screen holds the new balance (the others refresh as their panel opens).
    const auto labels = game.world().findAllOfType<CoinsUpdater>();
    // Without this the loop below would pass on an empty list and check nothing.
    EXPECT_GE(labels.size(), 1u);
    for (auto* label : labels) EXPECT_EQ(label->coinsText->text, std::to_string(reward));
    EXPECT_EQ(text("Canvas/Coins/Amount"), std::to_string(reward));
    // The store has its own coin label, which refreshes as the panel opens, so the panel has to be
    // opened before the label is read.
    ASSERT_TRUE(click("Canvas/MainPanel/Store"));
    EXPECT_EQ(text("Canvas/StorePanel/Panel/Coins/Amount"), std::to_string(reward));
    ASSERT_TRUE(click("Canvas/StorePanel/Panel/Close"));
    openLevels("MegaRamps");
    // The other side of the counter check: a stored 1 opens level(1) and leaves level(2) locked.
    EXPECT_TRUE(pressable(level(1)));
    EXPECT_FALSE(pressable(level(2)));
    // Counts the error lines in the console, so an error logged in the boot, menu or driving scene
    // on the way here fails the test, even when each screen looked right.
    EXPECT_EQ(errors(), 0);
}

// The language is changed after the menu has loaded and before the loading panel opens, so the
// prefix has to be looked up when the count is shown. The percentage is left out of the comparison
// since it depends on the time passed.
TEST_F(MenuTest, TheLoadingScreenCountsInThePlayersLanguage) {
    answeredBefore();
    boot();
    ASSERT_EQ(scene(), "home");
    LocalizationManager::Instance()->ChangeLanguage(4);
    openLevels("MegaRamps");
    ASSERT_TRUE(click(level(0)));
    game.seconds(1);
    EXPECT_EQ(text("Canvas/LoadingPanel/Value").rfind("LADEN...     ", 0), 0u) << text("Canvas/LoadingPanel/Value");
}

// No widget id is used on the way, so this also covers the layout and the hit test: a button that
// moves from under its point fails here even if a click by id still finds it. Mouse and touch take
// turns, each press is released at the same point, and the touches carry their own ids 0, 1 and 2.
// The widest gap, from +19 to +33, leaves time for the level row's glide.
TEST_F(MenuTest, TapsAloneGetAFirstLaunchToTheLevelRow) {
    boot();
    // Window pixels from the bottom left, on a 1280x720 window: Allow, Accept, the daily reward
    // calendar's close button (the first visit opens it), Play, Mega Ramps, Next, Level 1.
    play("+1 pointer_down 820 215\n+2 pointer_up 820 215\n"
         "+6 touch_begin 0 810 190\n+7 touch_end 0 810 190\n"
         "+9 pointer_down 1156 536\n+10 pointer_up 1156 536\n"
         "+12 pointer_down 640 370\n+13 pointer_up 640 370\n"
         "+15 touch_begin 1 390 350\n+16 touch_end 1 390 350\n"
         "+18 pointer_down 640 115\n+19 pointer_up 640 115\n"
         "+33 touch_begin 2 220 350\n+34 touch_end 2 220 350");
    // The stored values show which taps landed: consent, policy, mode and level are each written
    // by a different one. The loading panel shows that the last tap was taken as a press on the
    // level.
    EXPECT_EQ(prefs().getInt("ConsentValue", -1), 1);
    EXPECT_EQ(prefs().getInt("PrivacyPolicy"), 1);
    EXPECT_EQ(prefs().getInt("Mode", -1), 0);
    EXPECT_TRUE(shown("Canvas/LoadingPanel"));
    EXPECT_EQ(prefs().getInt("CurrentLevel", -1), 0);
}

// Only the consent question is answered beforehand, so boot goes through to the menu and the
// policy is still open there.
TEST_F(MenuTest, DecliningThePolicyQuitsAndStoresNothing) {
    prefs().setInt("IsConsentSetted", 1);
    boot();
    ASSERT_EQ(scene(), "home");
    ASSERT_TRUE(shown("Canvas/PolicyPanel"));
    // Checked before the click too, so that the quit below can only come from Decline.
    EXPECT_FALSE(game.engine().quitting());
    ASSERT_TRUE(click("Canvas/PolicyPanel/Panel/Decline"));
    EXPECT_TRUE(game.engine().quitting());
    // hasKey and not getInt, because a stored 0 would read the same as no key at all, and
    // declining must leave no key.
    EXPECT_FALSE(prefs().hasKey("PrivacyPolicy"));
}

TEST_F(MenuTest, StoredSettingsAreKeptOnALaterLaunch) {
    answeredBefore();
    prefs().setInt("QualityLevel", 1);
    prefs().setFloat("Sound", 0.25f);
    prefs().setInt("Controls", 2);
    prefs().setInt("Ghosts", 0);
    // Set to a preset other than the expected one. Stored quality 1 means preset 0, so the
    // renderer can read 0 below only if the menu really applied the stored value.
    game.engine().renderer().setQualityLevel(1);
    boot();
    ASSERT_EQ(scene(), "home");
    EXPECT_FALSE(shown("Canvas/PolicyPanel"));
    EXPECT_EQ(prefs().getInt("QualityLevel"), 1);
    EXPECT_FLOAT_EQ(prefs().getFloat("Sound"), 0.25f);
    EXPECT_EQ(prefs().getInt("Controls"), 2);
    EXPECT_FLOAT_EQ(game.engine().masterVolume(), 0.25f);
    EXPECT_EQ(game.engine().renderer().qualityLevel(), 0) << "the stored preset, from the start";
    // The stored control scheme is back in force from the start.
    EXPECT_EQ(currentControlScheme(), 2);

    // Forgets the sounds made so far, so the count below covers the opening of the panel alone.
    game.audio().clear();
    ASSERT_TRUE(click("Canvas/MainPanel/Settings"));
    // Opening the panel marks the stored choices but must not change them: the preset stays, and
    // no button sound of the panel's own is played.
    EXPECT_EQ(game.engine().renderer().qualityLevel(), 0);
    EXPECT_EQ(game.audio().timesPlayed("buttonClickClip"), 1) << "the main menu's click, none of the panel's own";
    EXPECT_TRUE(shown("Canvas/SettingsPanel/Panel/LowHover"));
    EXPECT_FALSE(shown("Canvas/SettingsPanel/Panel/HighHover"));
    EXPECT_TRUE(shown("Canvas/SettingsPanel/Panel/GhostsOffHover"));
    EXPECT_FLOAT_EQ(find("Canvas/SettingsPanel/Panel/Sound")->getComponent<engine::Slider>()->value(), 0.25f);
    ASSERT_TRUE(click("Canvas/SettingsPanel/Panel/Controls"));
    // Scheme 2 is the one marked by SteeringHover; the control scheme counts from 0, unlike the
    // stored quality.
    EXPECT_TRUE(shown("Canvas/ControlsPanel/Panel/SteeringHover"));
}

// A counter of n opens levels 0 to n, which makes n + 1 playable. Each mode has its own counter,
// and both are set in every case so that reading the wrong one gives a wrong number of open
// levels.
TEST_F(MenuTest, LevelLocksFollowTheStoredModeAndItsCounter) {
    struct Case {
        const char* card;
        int mega, gt;
        int playable;  // levels 0..playable-1 can be pressed
    };
    // The first two cases share the counters 3 and 9 and differ in the card alone: Mega Ramps must
    // open 4 levels, GT Stunts 10. The other two are the ends, with counter 0 opening just the
    // first level and counter 14 opening all 15.
    for (const Case& c : {Case{"MegaRamps", 3, 9, 4}, Case{"GTStunts", 3, 9, 10}, Case{"GTStunts", 0, 0, 1},
                          Case{"MegaRamps", 14, 0, 15}}) {
        SCOPED_TRACE(std::string(c.card) + " mega " + std::to_string(c.mega) + " gt " + std::to_string(c.gt));
        answeredBefore();
        prefs().setInt("MegaLevelsUnlocked", c.mega);
        prefs().setInt("GTLevelsUnlocked", c.gt);
        // The cases share one game and its preferences, so the menu is loaded again after the
        // counters are written; otherwise the panels of the case before would still be open.
        game.engine().scenes().loadScene("home");
        game.frames(3);
        openLevels(c.card);
        for (int i = 0; i < 15; ++i) {
            auto* button = find(level(i))->getComponent<engine::Button>();
            // The button's state and the lock picture are checked apart, since one could change
            // without the other.
            EXPECT_EQ(button->interactable, i < c.playable) << i;
            EXPECT_EQ(shown(level(i) + "/Lock"), i >= c.playable) << i;
        }
        // Pressing a locked level does nothing.
        if (c.playable < 15) {
            // level(playable) is the first locked one: with a counter of 3 that is level(4), the
            // widget "Level 5". With 15 playable there is no such level, hence the condition.
            EXPECT_FALSE(click(level(c.playable)));
            EXPECT_FALSE(shown("Canvas/LoadingPanel"));
        }
    }
}

TEST_F(MenuTest, TheRowGlidesToTheFurthestPlayableLevelInElevenFrames) {
    // No distance, a middle one and the full length of the row: the targets come to 0, -2015 and
    // -5642.
    for (int counter : {0, 5, 14}) {
        SCOPED_TRACE(counter);
        answeredBefore();
        prefs().setInt("MegaLevelsUnlocked", counter);
        game.engine().scenes().loadScene("home");
        game.frames(3);
        ASSERT_TRUE(click("Canvas/MainPanel/Play"));
        ASSERT_TRUE(click("Canvas/ModePanel/MegaRamps"));
        auto* levels = find("Canvas/LevelSelectionPanel")->getComponent<LevelSelection>();
        engine::RectTransform* row = levels->content.get();
        // Puts the row at a known start, because the expected positions below are worked out from
        // x = 0.
        row->anchoredPosition = {0, 0};
        // Goes to the UI directly, since the fixture's click would run two more frames and the
        // first steps of the glide would be gone before they could be recorded.
        ui().click("Canvas/VehicleSelectionPanel/Continue");  // opens the panel; the glide writes from now on
        // The same steps the glide takes: fractions 0, 0.1 … 0.9 of what is left, then the target.
        const float target = -403.0f * counter;
        std::vector<float> expected;
        // Both must stay float. In single precision ten additions of 0.1 end just above 1 and the
        // loop stops after ten steps; in double they end just below 1 and would give an eleventh.
        float x = 0, t = 0;
        while (t <= 1) {
            // Each step covers a fraction of the distance left, not of the whole. For the target
            // -2015 the row stands at 0, then -201.5, then -201.5 - 0.2 * 1813.5 = -564.2.
            x = x + (target - x) * t;
            expected.push_back(x);
            t += 0.1f;
        }
        ASSERT_EQ(expected.size(), 10u) << "ten single-precision steps of 0.1 end just above 1";
        // The last fraction is 0.9, which still leaves a tenth of the remaining distance, so the
        // exact target needs a write of its own.
        expected.push_back(target);
        // The first step is taken as the panel opens, the others one a frame.
        std::vector<float> seen{row->anchoredPosition.x};
        // Thirteen frames and the sample taken on opening make 14 positions against 11 expected
        // ones. The three left over show that the row stays at the target.
        for (int frame = 0; frame < 13; ++frame) {
            game.frames(1);
            seen.push_back(row->anchoredPosition.x);
        }
        // Ten writes, one a frame, then the snap in the eleventh; it rests there.
        for (size_t i = 0; i < expected.size(); ++i) EXPECT_FLOAT_EQ(seen[i], expected[i]) << "frame " << i;
        EXPECT_FLOAT_EQ(seen.back(), target);
        // The counter doubles as the zero-based index of the furthest playable level, so the two
        // must be equal.
        EXPECT_EQ(levels->currentLevel, counter);
        EXPECT_FLOAT_EQ(levels->scrollViewRect->offsetMin().x, 0);
    }
}

TEST_F(MenuTest, QualityStepsStartFromTheLevelThePanelOpenedWith) {
    answeredBefore();
    prefs().setInt("QualityLevel", 2);
    boot();
    ASSERT_TRUE(click("Canvas/MainPanel/Settings"));
    const std::string panel = "Canvas/SettingsPanel/Panel/";
    // Stored levels run from 1 to 3 and presets from 0 to 2, so throughout this test preset()
    // should be one less than the level last applied.
    auto stored = [&] { return prefs().getInt("QualityLevel"); };
    auto preset = [&] { return game.engine().renderer().qualityLevel(); };
    // Puts the lit marks into one string, so comparing with "M" proves both that Medium is lit and
    // that the other two are not.
    auto hovers = [&] {
        return std::string(shown(panel + "LowHover") ? "L" : "") + (shown(panel + "MediumHover") ? "M" : "") +
               (shown(panel + "HighHover") ? "H" : "");
    };
    EXPECT_EQ(hovers(), "M");
    EXPECT_EQ(preset(), 1);

    // High directly, then one step down: the step starts from 2, the level the panel opened with.
    ASSERT_TRUE(click(panel + "High"));
    EXPECT_EQ(hovers(), "H");
    EXPECT_EQ(preset(), 2);
    // Taken just before the step, so the sounds of the clicks up to here don't matter, only the
    // difference.
    const int clicks = game.audio().timesPlayed("buttonClickClip");
    ASSERT_TRUE(click(panel + "DecreaseQuality"));
    EXPECT_EQ(game.audio().timesPlayed("buttonClickClip"), clicks + 1) << "a step clicks once, through the level it applies";
    // 2 - 1 = 1. A step counted from High, the button pressed last, would have stored 2 and lit
    // Medium.
    EXPECT_EQ(stored(), 1);
    EXPECT_EQ(preset(), 0);
    EXPECT_EQ(hovers(), "L");
    // At the ends the step re-applies the end level.
    prefs().setInt("QualityLevel", 9);
    // The 9 written to the preferences is a marker: the panel steps from its own level and not
    // from the stored one. It is already at 1, stays there and stores 1 again, where a step down
    // from the stored value would have left 8.
    ASSERT_TRUE(click(panel + "DecreaseQuality"));
    EXPECT_EQ(stored(), 1);
    EXPECT_EQ(hovers(), "L");
    // From 1 the three steps give 2, 3 and 3 again, so the last one tests the upper end.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(click(panel + "IncreaseQuality"));
    EXPECT_EQ(stored(), 3);
    EXPECT_EQ(preset(), 2);
    EXPECT_EQ(hovers(), "H");
}

// 0 and 4 lie just outside the two ends of the range. Such a value must neither reach the renderer
// nor be corrected in the preferences, and no mark is lit for it.
TEST_F(MenuTest, AStoredQualityOutsideOneToThreeAppliesNothing) {
    for (int bad : {0, 4}) {
        SCOPED_TRACE(bad);
        answeredBefore();
        prefs().setInt("QualityLevel", bad);
        // A known preset to compare with: it must still be 1 after the menu and the settings panel
        // have both read the bad value.
        game.engine().renderer().setQualityLevel(1);
        game.engine().scenes().loadScene("home");
        game.frames(3);
        ASSERT_TRUE(click("Canvas/MainPanel/Settings"));
        EXPECT_EQ(game.engine().renderer().qualityLevel(), 1);
        EXPECT_EQ(prefs().getInt("QualityLevel"), bad);
        for (const char* hover : {"LowHover", "MediumHover", "HighHover"})
            EXPECT_FALSE(shown(std::string("Canvas/SettingsPanel/Panel/") + hover)) << hover;
    }
}

TEST_F(MenuTest, VolumeAndControlSchemeAreStoredAndAppliedAtOnce) {
    answeredBefore();
    boot();
    ASSERT_TRUE(click("Canvas/MainPanel/Settings"));
    auto* slider = find("Canvas/SettingsPanel/Panel/Sound")->getComponent<engine::Slider>();
    // Sets the slider without a drag; the preference and the volume have to follow before another
    // frame runs. Zero is the telling value, as -1 is the fallback for a key that was never
    // written.
    slider->setValue(0);
    EXPECT_FLOAT_EQ(prefs().getFloat("Sound", -1), 0);
    EXPECT_FLOAT_EQ(game.engine().masterVolume(), 0);

    ASSERT_TRUE(click("Canvas/SettingsPanel/Panel/Controls"));
    ASSERT_TRUE(click("Canvas/ControlsPanel/Panel/Tilt"));
    // The choice has to reach three places: the preferences for the next launch, the scheme in
    // force now, and the mark in the panel.
    EXPECT_EQ(prefs().getInt("Controls"), 1);
    EXPECT_EQ(currentControlScheme(), 1);
    EXPECT_TRUE(shown("Canvas/ControlsPanel/Panel/TiltHover"));
    EXPECT_FALSE(shown("Canvas/ControlsPanel/Panel/ButtonsHover"));
    ASSERT_TRUE(click("Canvas/ControlsPanel/Panel/Back"));

    // The best run's ghost: on unless turned off, stored at once.
    EXPECT_TRUE(shown("Canvas/SettingsPanel/Panel/GhostsOnHover"));
    ASSERT_TRUE(click("Canvas/SettingsPanel/Panel/GhostsOff"));
    // Off is stored as 0, so the fallback of -1 is needed to see that something was written.
    EXPECT_EQ(prefs().getInt("Ghosts", -1), 0);
    EXPECT_TRUE(shown("Canvas/SettingsPanel/Panel/GhostsOffHover"));
    EXPECT_FALSE(shown("Canvas/SettingsPanel/Panel/GhostsOnHover"));
    ASSERT_TRUE(click("Canvas/SettingsPanel/Panel/Back"));
    EXPECT_FALSE(shown("Canvas/SettingsPanel"));

    // The language picker relabels the menu.
    ASSERT_TRUE(click("Canvas/MainPanel/Settings"));
    ASSERT_TRUE(click("Canvas/SettingsPanel/Panel/Language"));
    // List items count from 0, so "Item 1" is the second language, the same index 1 that the
    // picker's value must show after the reload below.
    ASSERT_TRUE(click("Canvas/SettingsPanel/Panel/Language/List/Content/Item 1"));
    EXPECT_EQ(text("Canvas/SettingsPanel/Panel/Title"), "Paramètres");
    // Back on the menu after a level, the picker shows the language in use.
    game.engine().scenes().loadScene("home");
    game.frames(3);
    ASSERT_TRUE(click("Canvas/MainPanel/Settings"));
    EXPECT_EQ(find("Canvas/SettingsPanel/Panel/Language")->getComponent<engine::Dropdown>()->value(), 1);
    EXPECT_EQ(text("Canvas/MainPanel/Play/Label"), "Jouer");
}

}  // namespace

namespace {

// Uses no menu scene: the content is loaded straight from a folder made for the test. The headless
// game is there for its console, where the loader's errors are collected.
TEST(HomeContentTest, BadValuesInTheMenuContentAreReportedAndKeepTheDefaults) {
    skyway::test::HeadlessGame game;
    skyway::test::TempFolder assets;
    std::filesystem::create_directories(assets.path() / "ui");
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before load reads it.
    std::ofstream(assets.path() / "ui" / "home.json")
        << R"({"drivingScene": 7, "levelsPerMode": 40, "levelButtonSize": [363, -1], "storeVideoReward": 1500,
              "achievements": [{"title": "achievement.1.title", "reward": 100}, {"title": 3}, {"reward": 5},
                               {"title": "achievement.2.title", "reward": -10}]})";
    const HomeContent content = HomeContent::load(assets.path());
    // A bad value costs only itself. The number 7 leaves the scene name at "driving", 40 is
    // refused and not cut to fit, and the -1 in the button size gives way to 300, while the valid
    // 1500 is kept.
    EXPECT_EQ(content.drivingScene, "driving");
    EXPECT_EQ(content.levelsPerMode, 15);
    EXPECT_EQ(content.levelButtonSize, glm::vec2(363, 300));
    EXPECT_EQ(content.storeVideoReward, 1500);
    // Of four entries only the first is complete. The second has a number for a title and no
    // reward, the third no title, the fourth a negative reward; an entry with any fault is dropped
    // whole.
    ASSERT_EQ(content.achievements.size(), 1u);
    EXPECT_EQ(content.achievements[0].reward, 100);
    std::vector<std::string> errors;
    for (const auto& line : game.console().lines())
        if (line.level == engine::LogLevel::Error) errors.push_back(line.text);
    // Text, order and number of the messages all count. The second achievement is reported twice,
    // once for each fault, and the indices are positions in the file and not among the entries
    // kept.
    const std::vector<std::string> expected = {
        "ui/home.json: drivingScene must be a text",
        "ui/home.json: levelsPerMode must be a whole number from 1 to 15",
        "ui/home.json: levelButtonSize must be an array of 2 numbers from 1 to 1280",
        "ui/home.json: achievements[1].title must be a text",
        "ui/home.json: achievements[1].reward is missing",
        "ui/home.json: achievements[2].title is missing",
        "ui/home.json: achievements[3].reward must be a whole number from 0 to 100000000",
    };
    EXPECT_EQ(errors, expected);

    std::ofstream(assets.path() / "ui" / "home.json") << "{ not json";
    // Text that isn't JSON at all must still give back a content object, with an empty list of
    // achievements, instead of ending the load with an exception.
    EXPECT_EQ(HomeContent::load(assets.path()).achievements.size(), 0u);
    EXPECT_TRUE(game.console().contains("ui/home.json"));
}

}  // namespace

namespace {
TEST_F(MenuTest, AchievementsShowHowFarThePlayerHasCome) {
    answeredBefore();
    // 185 seconds are 3 * 60 + 5, so the progress is in whole minutes and the five seconds over
    // must not show.
    prefs().setInt("GameTime", 185);             // three minutes and a bit
    prefs().setInt("GTLevelsUnlocked", 2);
    prefs().setInt("MegaLevelsUnlocked", 3);
    // Belongs to row 0 below, which therefore reads "1 / 1"; row 2, for which nothing was stored,
    // stays at "0 / 1".
    prefs().setInt("Achievement0Available", 1);  // reached: full
    boot();
    ASSERT_TRUE(click("Canvas/MainPanel/Achievements"));
    const std::string list = "Canvas/AchievementsPanel/Panel/List/Content/Achievement ";
    const std::pair<int, const char*> rows[] = {{0, "1 / 1"}, {1, "3 / 10"}, {2, "0 / 1"}, {3, "3 / 20"}, {4, "3 / 4"}, {6, "3 / 14"}};
    // Inside this loop shown is the expected text and hides the fixture's method of the same name.
    for (const auto& [n, shown] : rows) EXPECT_EQ(text(list + std::to_string(n) + "/Progress"), shown) << n;
}
}  // namespace
