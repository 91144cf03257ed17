// An engine level bought in the garage reaches the vehicle of the next level, in the real driving scene.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/ui/ui_system.h"
#include "sdk/ads/ad_mediation.h"
#include "src/core/boot_scene.h"
#include "src/gameplay/bike_control.h"
#include "src/gameplay/vehicle_templates.h"
#include "tests/support/test_game.h"

namespace skyway::test {
namespace {

struct RoundTripTest : ::testing::Test {
    HeadlessGame game;
    void TearDown() override { sdk::AdMediation::shared().reset(); }
    bool click(const std::string& id) {
        const bool done = engine::UiSystem::of(game.engine()).click(id);
        game.frames(2);
        return done;
    }
};

TEST_F(RoundTripTest, AnEngineUpgradeRaisesThePowerOfTheNextLevelsVehicle) {
    registerGameScenes(game.engine().scenes());
    auto& prefs = game.engine().preferences();
    prefs.setInt("IsConsentSetted", 1);
    prefs.setInt("PrivacyPolicy", 1);
    prefs.setInt("Coins", 1500);
    game.engine().scenes().loadScene("boot");
    game.frames(4);
    ASSERT_TRUE(click("Canvas/MainPanel/Play"));
    ASSERT_TRUE(click("Canvas/ModePanel/GTStunts"));
    game.frames(15);
    ASSERT_TRUE(click("Canvas/VehicleSelectionPanel/Upgrades"));
    ASSERT_TRUE(click("Canvas/UpgradesPanel/Engine/Upgrade"));  // 500: level 2
    ASSERT_TRUE(click("Canvas/UpgradesPanel/Engine/Upgrade"));  // 1000: level 3
    EXPECT_EQ(prefs.getInt("Coins"), 0);
    ASSERT_TRUE(click("Canvas/UpgradesPanel/Back"));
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
    EXPECT_FLOAT_EQ(bike->bikeSetting.bikePower, base.bikePower + 2.0f * 3) << "engine level 3";
    EXPECT_FLOAT_EQ(bike->bikeSetting.brakePower, base.brakePower + 500.0f * 1) << "tyres level 1";
}

}  // namespace
}  // namespace skyway::test
