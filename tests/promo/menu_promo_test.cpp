// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// The cross-promotion in the menu scene: with the test server's addresses the strip of other games
// cycles through the downloaded icons and "More Games" opens the banner with the downloaded picture;
// with the packaged settings (no addresses) nothing is fetched, the strip stays hidden and "More
// Games" opens the developer's page.
#include <fstream>

#include "src/promo/promo_web.h"
#include "tests/menu/menu_fixture.h"
#include "tests/promo/promo_server.h"

using namespace skyway;
using namespace skyway::test;

namespace {

const std::string kStrip = "Canvas/MoreGamesStrip/Card";
const std::string kBanner = "Canvas/CrossPromotion/PromoBanner";

struct MenuPromoTest : MenuTest {
    PromoServer promo;
    TempFolder settingsFolder;

    void SetUp() override {
        MenuTest::SetUp();
        game.engine().reachability().setOverride(engine::Reachability::ViaLocalAreaNetwork);
    }
    void TearDown() override {
        PromoSettings::overrideFile.clear();
        MenuTest::TearDown();
    }
    void useTheServer() {
        promo.serveStandard();
        promo.start();
        PromoSettings::overrideFile = settingsFolder / "promo.json";
        std::ofstream(PromoSettings::overrideFile) << promo.settings().dump();
    }
    bool downloadsDone() {
        return pumpUntil(game.engine(), [&] { return game.engine().webRequests().activeCount() == 0; });
    }
    engine::Image* icon(int i) { return find(kStrip + "/Icons/Game " + std::to_string(i))->getComponent<engine::Image>(); }
};

TEST_F(MenuPromoTest, TheStripCyclesDownloadedIconsAndMoreGamesOpensTheDownloadedBanner) {
    useTheServer();
    answeredBefore();
    boot();
    ASSERT_TRUE(downloadsDone());
    game.frames(2);
    ASSERT_TRUE(shown(kStrip));
    EXPECT_EQ(text(kStrip + "/Heading"), "More Games");
    ASSERT_TRUE(shown(kStrip + "/Icons/Game 1"));
    ASSERT_TRUE(icon(1)->picture);
    EXPECT_EQ(icon(1)->picture->name, promo.server.url("/icons/1.png"));
    game.seconds(4.05);
    EXPECT_TRUE(shown(kStrip + "/Icons/Game 2"));
    EXPECT_FALSE(shown(kStrip + "/Icons/Game 1"));
    ASSERT_TRUE(click(kStrip + "/Icons/Hit"));
    EXPECT_TRUE(game.console().contains("Open URL: " + promoLink(2)));

    EXPECT_FALSE(shown(kBanner)) << "the banner never opens by itself";
    ASSERT_TRUE(click("Canvas/MainPanel/MoreGames"));
    ASSERT_TRUE(shown(kBanner));
    auto* picture = find(kBanner + "/Panel/Picture")->getComponent<engine::Image>();
    ASSERT_TRUE(picture->picture);
    EXPECT_EQ(picture->picture->name, promo.server.url("/banner_1.png"));
    ASSERT_TRUE(click(kBanner + "/Panel/PlayNow"));
    EXPECT_FALSE(shown(kBanner));
    EXPECT_TRUE(game.console().contains("Open URL: " + promoLink(1)));

    // Behind another panel the strip hides, and the cycle runs on.
    ASSERT_TRUE(click("Canvas/MainPanel/Play"));
    EXPECT_FALSE(shown(kStrip));
    game.seconds(4.05);
    ASSERT_TRUE(click("Canvas/ModePanel/Back"));
    EXPECT_TRUE(shown(kStrip + "/Icons/Game 3"));
}

TEST_F(MenuPromoTest, WithThePackagedSettingsNothingIsFetchedAndMoreGamesOpensTheDevelopersPage) {
    answeredBefore();
    boot();
    game.frames(10);
    EXPECT_EQ(game.console().count("Cross-promotion: settings/promo.json names no addresses; nothing is downloaded"), 1);
    EXPECT_EQ(game.engine().webRequests().activeCount(), 0u);
    EXPECT_FALSE(shown(kStrip)) << "no game to open";
    ASSERT_TRUE(shown("Canvas/MainPanel/MoreGames"));
    ASSERT_TRUE(click("Canvas/MainPanel/MoreGames"));
    EXPECT_FALSE(shown(kBanner));
    EXPECT_TRUE(game.console().contains("Open URL: " + DatabaseManager::instance->moreGamesURL));
}

}  // namespace
