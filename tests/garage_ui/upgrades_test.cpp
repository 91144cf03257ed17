// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// The garage's performance upgrades on the real menu scene: prices, the not-enough-coins panel,
// the cap at level 10 and what each level does to the bars and the saved build.
#include "tests/garage_ui/garage_fixture.h"

#include "src/core/database_manager.h"
#include "src/garage/price_look.h"

namespace skyway::test {
namespace {

// Buys upgrades through the garage's own buttons and checks each purchase in four places: the
// coins, the row's texts, the stat bars and the vehicle's saved record. The fixture opens the
// upgrades panel with a chosen number of coins, and its helpers turn a row name into a UI path or
// read a bar. Each row's price is its current level times a factor of its own, so a test's
// starting coins decide which purchases succeed. The last test uses the plain garage fixture for
// the neighbouring customisation panel.
constexpr const char* kUpgrades = "Canvas/UpgradesPanel/";

struct UpgradesTest : GarageTest {
    // A failed ASSERT in here leaves only this helper, not the test that called it, so later
    // failures in a test may stem from this one.
    void openUpgrades(int coins) {
        openSelection(coins);
        ASSERT_TRUE(click(std::string(kPanel) + "Upgrades"));
        ASSERT_TRUE(shown(kUpgrades));
    }
    // Row "Engine" with part "Upgrade/Price" gives "Canvas/UpgradesPanel/Engine/Upgrade/Price".
    std::string row(const std::string& name, const std::string& part) { return kUpgrades + name + "/" + part; }
    // Loads the record of whichever vehicle the garage shows now, so the result changes after
    // browsing. A missing record fails the test and yields a placeholder, which spares callers
    // from reading an empty optional.
    PlayerData saved() {
        auto record = garage().vehiclesInfo[static_cast<size_t>(current())]->LoadData();
        EXPECT_TRUE(record.has_value());
        return record.value_or(PlayerData("none", 0, 0, 0, 0));
    }
    float speed() { return fill("Canvas/SpecsBar/Speed/Fill"); }
    float brake() { return fill("Canvas/SpecsBar/Brake/Fill"); }
    float handling() { return fill("Canvas/SpecsBar/Handling/Fill"); }
};

TEST_F(UpgradesTest, TheFirstEngineLevelWithExactlyItsPriceLeavesNoCoins) {
    openUpgrades(500);
    EXPECT_FALSE(shown(std::string(kPanel))) << "the upgrades take the selection's place";
    EXPECT_TRUE(shown("Canvas/SpecsBar")) << "the bars stay to show each upgrade's effect";
    EXPECT_EQ(text(row("Engine", "Upgrade/Price")), "500");
    EXPECT_EQ(text(row("Engine", "Level")), "1 / 10");
    EXPECT_EQ(fill(row("Engine", "LevelBar/Fill")), 0);
    const float before = speed();

    ASSERT_TRUE(click(row("Engine", "Upgrade")));
    EXPECT_EQ(coins(), 0);
    // The default of -1 tells a stored 0 apart from a key that was never written.
    EXPECT_EQ(prefs().getInt("Coins", -1), 0);
    EXPECT_EQ(text("Canvas/Coins/Amount"), "0");
    EXPECT_EQ(text(row("Engine", "Level")), "2 / 10");
    EXPECT_EQ(text(row("Engine", "Upgrade/Price")), "1000");
    EXPECT_EQ(fill(row("Engine", "LevelBar/Fill")), 0);
    EXPECT_FLOAT_EQ(speed(), before + 0.01f);
    EXPECT_EQ(saved().currentEngine, 2);
    EXPECT_FALSE(shown("Canvas/NotEnoughCoinsPanel"));

    ASSERT_TRUE(click(std::string(kUpgrades) + "Back"));
}

TEST_F(UpgradesTest, AnUpgradeOutOfReachLooksItAndStillSaysWhy) {
    openUpgrades(700);
    auto* look = find(row("Engine", "Upgrade"))->getComponent<PriceLook>();
    auto* face = find(row("Engine", "Upgrade"))->getComponent<engine::Image>();
    ASSERT_NE(look, nullptr);
    // Taken while 500 is within reach of 700, as the colour the button must return to at the end.
    const glm::vec4 green = face->color;
    EXPECT_TRUE(look->affordable()) << "500 of 700";
    ASSERT_TRUE(click(row("Engine", "Upgrade")));
    game.frames(1);
    EXPECT_FALSE(look->affordable()) << "1000 of 200";
    EXPECT_EQ(face->color, look->outOfReach);
    EXPECT_TRUE(pressable(row("Engine", "Upgrade"))) << "greyed, still pressable";
    ASSERT_TRUE(click(row("Engine", "Upgrade")));
    EXPECT_TRUE(shown("Canvas/NotEnoughCoinsPanel"));
    ASSERT_TRUE(click("Canvas/NotEnoughCoinsPanel/Panel/Close"));
    // 200 left plus 800 makes 1000, exactly the price of the next level, so an equal balance must
    // count as enough.
    DatabaseManager::instance->AddCoins(800);
    game.frames(1);
    EXPECT_EQ(face->color, green) << "within reach again";
}

// Levels 1 to 10 cost 45 times the price factor; the ninth purchase reads "Max" for good.
TEST_F(UpgradesTest, TheNinthLevelOfEveryUpgradeReadsMaxAndTheNextPressDoesNothing) {
    // The member pointer lets one loop check a different field of the saved record for each row.
    struct Case {
        const char* name;
        int factor;
        std::int32_t PlayerData::*level;
    };
    const Case cases[] = {{"Engine", 500, &PlayerData::currentEngine},
                          {"Turbo", 400, &PlayerData::currentTurbo},
                          {"Tires", 300, &PlayerData::currentTires},
                          {"Transmission", 350, &PlayerData::currentTransmission},
                          {"Nitro", 450, &PlayerData::currentNitro}};
    // The factors add up to 2000 and the levels 1 to 9 to 45, so everything costs 90000. The 7
    // coins over must survive, which shows that the presses at "Max" charge nothing.
    openUpgrades(45 * 2000 + 7);
    int expectedCoins = coins();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int level = 1; level <= 9; ++level) {
            // The price follows the level being left: the engine asks 500 at level 1 and 4500 at
            // level 9.
            EXPECT_EQ(text(row(c.name, "Upgrade/Price")), std::to_string(level * c.factor));
            EXPECT_EQ(fill(row(c.name, "LevelBar/Fill")), 0) << "empty below level 10";
            ASSERT_TRUE(click(row(c.name, "Upgrade")));
            expectedCoins -= level * c.factor;
            EXPECT_EQ(coins(), expectedCoins);
        }
        EXPECT_EQ(text(row(c.name, "Level")), "10 / 10");
        EXPECT_EQ(fill(row(c.name, "LevelBar/Fill")), 1);
        EXPECT_EQ(text(row(c.name, "Upgrade/Price")), "Max");
        // The button still accepts the press at level 10; only its effect is gone, so the click
        // itself must succeed.
        ASSERT_TRUE(click(row(c.name, "Upgrade")));
        EXPECT_EQ(text(row(c.name, "Upgrade/Price")), "Max");
        EXPECT_EQ(text(row(c.name, "Level")), "10 / 10");
        EXPECT_EQ(coins(), expectedCoins);
        EXPECT_EQ(saved().*c.level, 10);
    }
    EXPECT_EQ(coins(), 7);
    EXPECT_FALSE(shown("Canvas/NotEnoughCoinsPanel"));
    // All maxed: speed + 3 × 0.09, brake + 0.18, handling + 2 × 0.09 over the fresh record, still in 0..1.
    const VehicleSpecs& s = garage().vehicleSpecification.vehicleSpecs[0];
    // The specs hold the bare base values, so the first levels count too: speed gains 0.03 from
    // them and 0.27 from the purchases, 0.3 in all.
    EXPECT_NEAR(speed(), s.speed + 0.3f, 1e-5);
    EXPECT_NEAR(brake(), s.brake + 0.2f, 1e-5);
    EXPECT_NEAR(handling(), s.handling + 0.2f, 1e-5);
    for (float f : {speed(), brake(), handling()}) EXPECT_LE(f, 1.0f);

    // Opening the panel again reads the saved levels.
    ASSERT_TRUE(click(std::string(kUpgrades) + "Back"));
    EXPECT_TRUE(shown(std::string(kPanel)));
    ASSERT_TRUE(click(std::string(kPanel) + "Upgrades"));
    for (const Case& c : cases) {
        EXPECT_EQ(text(row(c.name, "Upgrade/Price")), "Max") << c.name;
        EXPECT_EQ(fill(row(c.name, "LevelBar/Fill")), 1) << c.name;
    }
}

TEST_F(UpgradesTest, TyresMoveBrakeAndHandlingAndTheRestMoveOneBarEach) {
    // The bar figures are the change expected from one purchase, not totals.
    struct Case {
        const char* name;
        float speed, brake, handling;
    };
    const Case cases[] = {{"Engine", 0.01f, 0, 0}, {"Turbo", 0.01f, 0, 0}, {"Tires", 0, 0.02f, 0.01f},
                          {"Transmission", 0, 0, 0.01f}, {"Nitro", 0.01f, 0, 0}};
    openUpgrades(10000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Read afresh for each row, so that the gains of the rows bought before do not count
        // towards this one.
        const float s = speed(), b = brake(), h = handling();
        ASSERT_TRUE(click(row(c.name, "Upgrade")));
        EXPECT_NEAR(speed() - s, c.speed, 1e-6);
        EXPECT_NEAR(brake() - b, c.brake, 1e-6);
        EXPECT_NEAR(handling() - h, c.handling, 1e-6);
    }
    // One first level of each row costs 500 + 400 + 300 + 350 + 450 = 2000.
    EXPECT_EQ(coins(), 10000 - 2000);
    EXPECT_EQ(saved().currentSuspension, 1) << "the suspension is not sold";
}

TEST_F(UpgradesTest, AnUpgradeBelongsToTheVehicleItWasBoughtFor) {
    // Vehicle 1 has to be owned, since a locked vehicle hides its Upgrades button.
    prefs().setInt("Vehicle1", 1);
    openUpgrades(500);
    ASSERT_TRUE(click(row("Engine", "Upgrade")));
    ASSERT_TRUE(click(std::string(kUpgrades) + "Back"));
    ASSERT_TRUE(click(std::string(kPanel) + "Next"));
    ASSERT_TRUE(click(std::string(kPanel) + "Upgrades"));
    EXPECT_EQ(text(row("Engine", "Level")), "1 / 10");
    EXPECT_EQ(saved().currentEngine, 1);
    // Vehicle 0 is read by index here, because the saved record helper now follows vehicle 1.
    EXPECT_EQ(garage().vehiclesInfo[0]->LoadData()->currentEngine, 2);
    EXPECT_EQ(errors(), 0) << errorLines();
}

TEST_F(GarageTest, TheCustomizationPanelTakesTheSelectionsPlaceAndHidesTheBarsAndTheFigure) {
    openSelection(0);
    ASSERT_TRUE(click(std::string(kPanel) + "Customize"));
    EXPECT_TRUE(shown("Canvas/MainCustomizationPanel"));
    EXPECT_TRUE(shown("Canvas/CameraDragPanel"));
    EXPECT_FALSE(shown("Canvas/VehicleSelectionPanel"));
    EXPECT_FALSE(shown("Canvas/SpecsBar"));
    // -1 stands for no figure at all, while the vehicle model stays in view.
    EXPECT_EQ(shownFigure(), -1);
    EXPECT_EQ(shownModel(), 0);
    ASSERT_TRUE(click("Canvas/MainCustomizationPanel/Back"));
    EXPECT_FALSE(shown("Canvas/MainCustomizationPanel"));
    EXPECT_TRUE(shown("Canvas/VehicleSelectionPanel"));
    EXPECT_TRUE(shown("Canvas/SpecsBar"));
    EXPECT_EQ(shownFigure(), 0);
}

}  // namespace
}  // namespace skyway::test
