// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// An engine level, a paint and a rim bought in the garage reach the vehicle of the next level, in the
// real driving scene.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/ui_system.h"
#include "sdk/ads/ad_mediation.h"
#include "src/gameplay/bike_control.h"
#include "src/scenes/boot_scene.h"
#include "src/vehicles/vehicle_templates.h"
#include "tests/support/test_game.h"

namespace skyway::test {
namespace {

// Plays one garage visit from boot to driving as a chain of clicks on UI paths, then compares the
// bike in the driving scene with the vehicle catalogue. Each click goes through the fixture's
// helper, which lets the game run on before the next one. The order matters, because a button can
// be pressed only once the step before has opened its panel, so the first failed click ends the
// test.
struct RoundTripTest : ::testing::Test {
    HeadlessGame game;
    void TearDown() override { sdk::AdMediation::shared().reset(); }
    bool click(const std::string& id) {
        const bool done = engine::UiSystem::of(game.engine()).click(id);
        // The result is taken before the frames run, so it tells whether the press itself landed;
        // the frames then let its effects show.
        game.frames(2);
        return done;
    }
};

TEST_F(RoundTripTest, TheUpgradePaintAndRimBoughtInTheGarageAreOnTheNextLevelsVehicle) {
    registerGameScenes(game.engine().scenes());
    auto& prefs = game.engine().preferences();
    prefs.setInt("IsConsentSetted", 1);
    prefs.setInt("PrivacyPolicy", 1);
    // The two engine levels take 500 + 1000 = 1500, and paint and rim take the other 2500, so the
    // balance ends at exactly 0.
    prefs.setInt("Coins", 1500 + 1500 + 1000);
    game.engine().scenes().loadScene("boot");
    game.frames(4);
    ASSERT_TRUE(click("Canvas/MainPanel/Play"));
    ASSERT_TRUE(click("Canvas/ModePanel/GTStunts"));
    game.frames(15);
    ASSERT_TRUE(click("Canvas/VehicleSelectionPanel/Upgrades"));
    ASSERT_TRUE(click("Canvas/UpgradesPanel/Engine/Upgrade"));  // 500: level 2
    ASSERT_TRUE(click("Canvas/UpgradesPanel/Engine/Upgrade"));  // 1000: level 3
    ASSERT_TRUE(click("Canvas/UpgradesPanel/Back"));
    ASSERT_TRUE(click("Canvas/VehicleSelectionPanel/Customize"));
    ASSERT_TRUE(click("Canvas/MainCustomizationPanel/Paint"));
    ASSERT_TRUE(click("Canvas/BodyPaintPanel/ColorPicker/Preset0"));  // red
    ASSERT_TRUE(click("Canvas/BodyPaintPanel/Apply"));
    ASSERT_TRUE(click("Canvas/BodyPaintPanel/ConfirmationPanel/Panel/Yes"));
    ASSERT_TRUE(click("Canvas/MainCustomizationPanel/Rims"));
    // Three steps from the first rim lead to index 3, the one looked up in the catalogue at the
    // end.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(click("Canvas/RimsPanel/Next"));
    ASSERT_TRUE(click("Canvas/RimsPanel/Apply"));
    ASSERT_TRUE(click("Canvas/RimsPanel/ConfirmationPanel/Panel/Yes"));
    EXPECT_EQ(prefs.getInt("Coins"), 0);
    ASSERT_TRUE(click("Canvas/MainCustomizationPanel/Back"));
    ASSERT_TRUE(click("Canvas/VehicleSelectionPanel/Continue"));
    game.frames(12);
    ASSERT_TRUE(click("Canvas/LevelSelectionPanel/Levels/Content/Level 1"));
    game.seconds(6);
    ASSERT_TRUE(click("Canvas/LoadingPanel"));
    game.frames(10);
    ASSERT_EQ(game.engine().scenes().activeSceneName(), "driving");

    auto catalogue = loadVehicleCatalogue(game.engine().assetsFolder() / kVehicleCatalogueFile);
    ASSERT_TRUE(catalogue);
    const BikeSetting& base = catalogue->vehicles[0].drive;
    auto* bike = game.world().findFirstOfType<BikeControl>();
    ASSERT_NE(bike, nullptr);
    // Expected figures build on the catalogue's base, so retuning the vehicle keeps the test
    // valid; level 3 adds 2 × 3 = 6.
    EXPECT_FLOAT_EQ(bike->bikeSetting.bikePower, base.bikePower + 2.0f * 3) << "engine level 3";
    EXPECT_FLOAT_EQ(bike->bikeSetting.brakePower, base.brakePower + 500.0f * 1) << "tyres level 1";
    engine::MaterialRef paint = vehiclePaint(bike->gameObject());
    ASSERT_NE(paint, nullptr);
    EXPECT_EQ(paint->name, "CarPaint") << "the model's own car paint";
    EXPECT_EQ(paint->color(), glm::vec4(0.9f, 0.1f, 0.1f, 1));
    for (const char* axle : {"WheelFront", "WheelBack"}) {
        auto* point = bike->transform().find(axle);
        // Exactly one child means the bought rim replaced the old one instead of joining it.
        ASSERT_TRUE(point && point->childCount() == 1) << axle;
        EXPECT_EQ(point->child(0)->gameObject().name, catalogue->rims.at(3).name) << axle;
    }
}

}  // namespace
}  // namespace skyway::test
