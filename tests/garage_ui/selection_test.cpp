// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// The vehicle selection on the real menu scene: browsing with the buttons and the arrow keys,
// buying with coins, the stat bars and the vehicle the next level starts with.
#include <fstream>

#include <nlohmann/json.hpp>

#include "src/gameplay/game_manager.h"
#include "tests/garage_ui/garage_fixture.h"

namespace skyway::test {
namespace {

TEST_F(GarageTest, BrowsingShowsOneVehicleWithItsFigureAndStopsAtBothEnds) {
    openSelection(0);
    const std::string p = kPanel;
    EXPECT_EQ(current(), 0);
    EXPECT_EQ(shownModel(), 0);
    EXPECT_EQ(shownFigure(), 0);
    EXPECT_FALSE(shown(p + "Previous")) << "nothing before the first vehicle";
    EXPECT_TRUE(shown(p + "Next"));
    EXPECT_TRUE(shown(p + "Continue"));
    EXPECT_FALSE(shown(p + "Buy"));

    ASSERT_TRUE(click(p + "Next"));
    EXPECT_EQ(current(), 1);
    EXPECT_EQ(shownModel(), 1);
    EXPECT_EQ(shownFigure(), 1);
    EXPECT_TRUE(shown(p + "Previous"));
    // Vehicle 1 is not owned: its price instead of the select, upgrade and customise buttons.
    EXPECT_TRUE(shown(p + "Buy"));
    EXPECT_EQ(text(p + "Buy/PriceTag/Price"), "1000");
    EXPECT_FALSE(shown(p + "Continue"));
    EXPECT_FALSE(shown(p + "Upgrades"));
    EXPECT_FALSE(shown(p + "Customize"));

    // The page keys browse too (the arrows move between the buttons); with both down in one frame
    // the previous one wins. A controller's shoulder buttons do the same.
    tap("PageDown");
    EXPECT_EQ(current(), 2);
    tap("PageUp");
    EXPECT_EQ(current(), 1);
    play("+1 key_down PageUp\n+1 key_down PageDown\n+2 key_up PageUp\n+2 key_up PageDown");
    EXPECT_EQ(current(), 0);
    EXPECT_FALSE(shown(p + "Previous"));
    tap("PageUp");
    EXPECT_EQ(current(), 0) << "nothing before vehicle 0";
    EXPECT_EQ(shownModel(), 0);
    play("+1 pad_tap RightShoulder");
    EXPECT_EQ(current(), 1);
    play("+1 pad_tap LeftShoulder");
    EXPECT_EQ(current(), 0);

    for (int i = 0; i < 19; ++i) tap("PageDown");
    EXPECT_EQ(current(), 19);
    EXPECT_EQ(shownModel(), 19);
    EXPECT_EQ(shownFigure(), 3);
    EXPECT_FALSE(shown(p + "Next"));
    tap("PageDown");
    EXPECT_EQ(current(), 19);
    EXPECT_EQ(errors(), 0) << errorLines();
}

TEST_F(GarageTest, TheVehicleButtonShowsTheStoredVehicleAndKeepsTheStoredMode) {
    prefs().setInt("CurrentVehicle", 4);
    prefs().setInt("Vehicle4", 1);
    prefs().setInt("Mode", 1);
    openSelection(0);
    EXPECT_EQ(prefs().getInt("Mode"), 1) << "the vehicle button keeps the stored mode";
    EXPECT_EQ(shownModel(), 4);
    EXPECT_EQ(shownFigure(), 0) << "vehicles 0, 4, 8, 12 and 16 share the first figure";
    // Vehicle 4 on a fresh record: speed 0.16 + 3 × 0.01, handling 0.2 + 2 × 0.01.
    EXPECT_FLOAT_EQ(fill("Canvas/SpecsBar/Speed/Fill"), 0.19f);
    EXPECT_FLOAT_EQ(fill("Canvas/SpecsBar/Handling/Fill"), 0.22f);
    ASSERT_TRUE(click(std::string(kPanel) + "Back"));
    EXPECT_TRUE(shown("Canvas/ModePanel"));
    ASSERT_TRUE(click("Canvas/ModePanel/Back"));
    EXPECT_TRUE(shown("Canvas/MainPanel"));
}

TEST_F(GarageTest, TheLastVehicleHidesNextWhenTheSelectionIsCreated) {
    prefs().setInt("CurrentVehicle", 19);
    prefs().setInt("Vehicle19", 1);
    openSelection(0);
    EXPECT_FALSE(shown(std::string(kPanel) + "Next"));
    EXPECT_TRUE(shown(std::string(kPanel) + "Previous"));
    EXPECT_EQ(shownModel(), 19);
    EXPECT_TRUE(shown(std::string(kPanel) + "Continue"));
}

TEST_F(GarageTest, BuyingWithExactlyThePriceOwnsTheVehicleButDoesNotSelectIt) {
    openSelection(1000);
    const std::string p = kPanel;
    ASSERT_TRUE(click(p + "Next"));
    ASSERT_TRUE(click(p + "Buy"));
    EXPECT_EQ(coins(), 0);
    EXPECT_EQ(prefs().getInt("Coins", -1), 0);
    EXPECT_EQ(prefs().getInt("Vehicle1"), 1);
    EXPECT_EQ(text("Canvas/Coins/Amount"), "0");
    EXPECT_TRUE(shown(p + "Continue"));
    EXPECT_TRUE(shown(p + "Upgrades"));
    EXPECT_TRUE(shown(p + "Customize"));
    EXPECT_FALSE(shown(p + "Buy"));
    EXPECT_FALSE(shown("Canvas/NotEnoughCashPanel"));
    EXPECT_FALSE(prefs().hasKey("CurrentVehicle")) << "buying does not select";
    EXPECT_EQ(prefs().getInt("Achievement2Available"), 0);

    ASSERT_TRUE(click(p + "Continue"));
    EXPECT_EQ(prefs().getInt("CurrentVehicle"), 1);
    EXPECT_TRUE(shown("Canvas/LevelSelectionPanel"));
    EXPECT_FALSE(shown("Canvas/VehicleSelectionPanel"));
}

// Buying vehicle 4 earns the second achievement, once: not again after it was claimed.
struct AchievementTwo : GarageTest, ::testing::WithParamInterface<bool> {};

TEST_P(AchievementTwo, BuyingVehicleFourMakesItAvailableUnlessClaimed) {
    const bool claimed = GetParam();
    if (claimed) prefs().setInt("Achievement2Claimed", 1);
    prefs().setInt("CurrentVehicle", 4);
    openSelection(10000);
    ASSERT_TRUE(click(std::string(kPanel) + "Buy"));
    EXPECT_EQ(prefs().getInt("Vehicle4"), 1);
    EXPECT_EQ(coins(), 0);
    EXPECT_EQ(prefs().getInt("Achievement2Available"), claimed ? 0 : 1);
}
INSTANTIATE_TEST_SUITE_P(Garage, AchievementTwo, ::testing::Bool());

TEST_F(GarageTest, BrowsingToALockedVehicleAndLeavingKeepsTheLastContinuedOneForTheLevel) {
    openSelection(0);
    const std::string p = kPanel;
    ASSERT_TRUE(click(p + "Next"));
    ASSERT_TRUE(click(p + "Next"));
    ASSERT_TRUE(click(p + "Back"));
    EXPECT_TRUE(shown("Canvas/ModePanel"));
    EXPECT_FALSE(shown("Canvas/SpecsBar"));
    EXPECT_FALSE(prefs().hasKey("CurrentVehicle"));
    ASSERT_TRUE(click("Canvas/ModePanel/Back"));
    ASSERT_TRUE(click("Canvas/MainPanel/Play")) << "the main menu is pressable again";
    ASSERT_TRUE(click("Canvas/ModePanel/GTStunts"));
    // The selection opens where it was left: vehicle 2, locked.
    EXPECT_TRUE(shown(p + "Buy"));
    ASSERT_TRUE(click(p + "Previous"));
    ASSERT_TRUE(click(p + "Previous"));
    ASSERT_TRUE(click(p + "Continue"));
    game.frames(12);
    ASSERT_TRUE(click(level(0)));
    game.seconds(6);  // the loading panel waits for a tap
    play("+1 click Canvas/LoadingPanel");
    ASSERT_EQ(DrivingStandIn::starts, 1);
    EXPECT_EQ(DrivingStandIn::last.vehicle, 0);
}

// The bars of every vehicle on a fresh record: its base values plus the first levels, all in 0..1.
TEST_F(GarageTest, EveryVehicleShowsItsBaseBarsPlusTheFirstLevels) {
    openSelection(0);
    const auto& specs = garage().vehicleSpecification.vehicleSpecs;
    ASSERT_EQ(specs.size(), 20u);
    for (int n = 0; n < 20; ++n) {
        SCOPED_TRACE("vehicle " + std::to_string(n));
        EXPECT_EQ(current(), n);
        ASSERT_TRUE(shown("Canvas/SpecsBar"));
        const float speed = fill("Canvas/SpecsBar/Speed/Fill"), brake = fill("Canvas/SpecsBar/Brake/Fill"),
                    handling = fill("Canvas/SpecsBar/Handling/Fill");
        EXPECT_FLOAT_EQ(speed, specs[n].speed + 0.03f);
        EXPECT_FLOAT_EQ(brake, specs[n].brake + 0.02f);
        EXPECT_FLOAT_EQ(handling, specs[n].handling + 0.02f);
        for (float f : {speed, brake, handling}) {
            EXPECT_GE(f, 0.0f);
            EXPECT_LE(f, 1.0f);
        }
        // Each shown vehicle has loaded (or made) its own record.
        EXPECT_TRUE(garage().vehiclesInfo[n]->playerData.has_value());
        tap("PageDown");
    }
    EXPECT_EQ(errors(), 0) << errorLines();
}

// The shop and garage moments the analytics service hears of, as a player makes them: buying a
// vehicle, fitting rims and painting the body each send their design event with their number.
TEST_F(GarageTest, BuyingAVehicleRimsAndPaintSendTheirDesignEvents) {
    openSelection(1000 + 1000 + 1500);
    const std::string p = kPanel;
    ASSERT_TRUE(click(p + "Next"));
    ASSERT_TRUE(click(p + "Buy"));
    ASSERT_TRUE(click(p + "Customize"));
    ASSERT_TRUE(click("Canvas/MainCustomizationPanel/Rims"));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(click("Canvas/RimsPanel/Next"));  // vehicle 1 starts on rim 1
    ASSERT_TRUE(click("Canvas/RimsPanel/Apply"));
    ASSERT_TRUE(click("Canvas/RimsPanel/ConfirmationPanel/Panel/Yes"));
    ASSERT_TRUE(click("Canvas/MainCustomizationPanel/Paint"));
    ASSERT_TRUE(click("Canvas/BodyPaintPanel/ColorPicker/Preset0"));
    ASSERT_TRUE(click("Canvas/BodyPaintPanel/Apply"));
    ASSERT_TRUE(click("Canvas/BodyPaintPanel/ConfirmationPanel/Panel/Yes"));
    EXPECT_EQ(coins(), 0) << "everything was paid for";
    EXPECT_EQ(garage().vehiclesInfo[1]->LoadData()->currentRim, 4);

    std::vector<std::string> designEvents;
    std::ifstream in(game.dataFolder() / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
        const auto event = nlohmann::json::parse(line);
        if (event.value("category", "") == "design")
            designEvents.push_back(event.value("eventId", "") + " " + std::to_string(event.value("value", -1.0f)));
    }
    EXPECT_EQ(designEvents, (std::vector<std::string>{"vehiclePurchased 1.000000", "rimChanged 4.000000", "bodyPaint 1.000000"}));
}

// The vehicle chosen for the next level and the vehicle the garage shows are two things: choosing
// vehicle 5 while the garage shows vehicle 3 drives vehicle 5 in the level, and the garage still
// shows vehicle 3 when the player comes back.
struct ChosenVehicleTest : GarageTest {
    ChosenVehicleTest() { standInDriving = false; }
};

TEST_F(ChosenVehicleTest, TheNextLevelDrivesTheChosenVehicleAndTheGarageKeepsShowingItsOwn) {
    prefs().setInt("CurrentVehicle", 3);
    prefs().setInt("Vehicle3", 1);
    prefs().setInt("Vehicle5", 1);
    openSelection(0);
    ASSERT_EQ(shownModel(), 3);
    DatabaseManager::instance->SetCurrentVehicle(5);
    EXPECT_EQ(shownModel(), 3);

    game.engine().scenes().loadScene("driving");
    ASSERT_TRUE(game.runUntil([] { return GameManager::instance && GameManager::instance->levelReady(); }, 20));
    GameManager* gm = GameManager::instance;
    EXPECT_EQ(gm->currentBike, 5);
    EXPECT_EQ(gm->bikeObj->name, gm->bikeTemplates.at(5)->name);

    gm->Home();
    ASSERT_TRUE(game.runUntil([&] { return scene() == "home"; }, 20));
    game.frames(2);
    ASSERT_TRUE(click("Canvas/MainPanel/Play"));
    ASSERT_TRUE(click("Canvas/ModePanel/Vehicles"));
    game.frames(15);
    EXPECT_EQ(shownModel(), 3);
    EXPECT_EQ(prefs().getInt("CurrentVehicle"), 5);
}

}  // namespace
}  // namespace skyway::test
