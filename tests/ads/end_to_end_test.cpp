// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// The whole rewarded-video path in a headless game built as the boot scene builds it, from the
// shipped ad settings: the remote configuration arrives from a loopback server, a button asks for a
// video, the stand-in SDK loads and plays it, and the reward is paid on the main thread by the store
// in the menu or by the running level.
#include "src/ads/ad_services.h"
#include "src/ads/show_ads_flag_server_download.h"
#include "tests/ads/ads_fixture.h"

using namespace skyway;
using skyway::test::LoopbackServer;

namespace {

struct CountingLevel : RewardReceiver {
    int payouts = 0;
    void RewardUser() override { ++payouts; }
};

int errors(engine::ConsoleCapture& console) {
    int n = 0;
    for (const auto& line : console.lines()) n += line.level == engine::LogLevel::Error;
    return n;
}

TEST(RewardedVideoEndToEnd, AButtonAsksTheStandInPlaysItAndTheStoreOrTheRunningLevelPays) {
    LoopbackServer server;
    server.serve("/ads", R"({"games":[{"BundleId":"com.skywaystunts.game","RewardedAdDelayTime":"45"}]})");
    server.start();
    test::AdsGame ads;
    auto& game = ads.game;

    auto settings = AdsSettings::load(game.engine().assetsFolder());
    EXPECT_EQ(errors(game.console()), 0) << "the shipped settings/ads.json reads cleanly";
    settings.configUrl = server.url("/ads?time=");
    settings.mediationStandIn = test::fastMediation();
    auto& scene = game.world().activeScene();
    buildPersistentServices(scene);
    buildAdServices(scene, settings);
    auto* button = scene.createObject("FreeCoinsButton")->addComponent<AdCaller>();

    auto* dispatcher = ShowAdsController::Instance();
    ASSERT_NE(dispatcher, nullptr);
    ASSERT_TRUE(ads.until([&] { return dispatcher->rewardedAdDelayTime == 45 && ads.sdk().isInitialized(); }))
        << "the configuration is applied and the SDK starts with the shipped key";
    EXPECT_TRUE(dispatcher->showRewardedAdsFlag);

    // In the menu, once the game clock is past -30 + 45 s: the first press starts the load, a later
    // one plays the video, the store pays.
    game.seconds(15.1 - ads.now());
    const int coins = ads.coins();
    button->ShowRewardedAd();
    EXPECT_FALSE(ads.sdk().isShowingVideo());
    ads.frames(2);
    button->ShowRewardedAd();
    ASSERT_TRUE(ads.sdk().isShowingVideo());
    ASSERT_TRUE(ads.until([&] { return ads.store.payouts == 1; }));
    EXPECT_EQ(ads.store.paidOn, std::this_thread::get_id());
    EXPECT_EQ(ads.coins(), coins + ads.store.gift);

    // In a level: a press within the configured 45 s does nothing; after them the level is paid.
    CountingLevel level;
    RewardReceiver::runningLevel = &level;
    ads.frames(2);
    button->ShowRewardedAd();
    EXPECT_FALSE(ads.sdk().isShowingVideo());
    game.seconds(45);
    button->ShowRewardedAd();
    ASSERT_TRUE(ads.sdk().isShowingVideo());
    ASSERT_TRUE(ads.until([&] { return level.payouts == 1; }));
    ads.frames(5);
    EXPECT_EQ(level.payouts, 1);
    EXPECT_EQ(ads.store.payouts, 1);
    EXPECT_EQ(errors(game.console()), 0);
}

// A test (like every headless run) stays on this machine: the shipped public configuration server is
// never asked, a loopback one is.
TEST(RewardedVideoEndToEnd, OnlyAConfigurationServerOnThisMachineIsAsked) {
    const std::string shipped = [] {
        test::AdsGame ads;
        return AdsSettings::load(ads.game.engine().assetsFolder()).configUrl;
    }();
    ASSERT_FALSE(shipped.empty());
    const struct {
        std::string url;
        bool asked;
    } cases[] = {{shipped, false},
                 {"https://203.0.113.7/ads?time=", false},
                 {"http://127.0.0.1:8123/ads?time=", true},
                 {"http://localhost/ads?time=", true},
                 {"http://[::1]:80/ads?time=", true}};
    for (const auto& c : cases) {
        test::AdsGame ads;
        ASSERT_TRUE(ads.game.engine().options().thisMachineOnly);
        AdsSettings settings = AdsSettings::load(ads.game.engine().assetsFolder());
        settings.configUrl = c.url;
        settings.mediationStandIn = test::fastMediation();
        auto& scene = ads.game.world().activeScene();
        buildPersistentServices(scene);
        buildAdServices(scene, settings);
        ASSERT_NE(ShowAdsFlag_ServerDownload::Instance(), nullptr);
        EXPECT_EQ(ShowAdsFlag_ServerDownload::Instance()->serverUrlForLinks, c.asked ? c.url : "") << c.url;
    }
}

}  // namespace
