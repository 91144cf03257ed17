// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// A headless game with the persistent services and the ad objects, the stand-in SDK reset to fast,
// predictable answers, and a store that pays a fixed gift for a watched video.
#include <thread>

#include <gtest/gtest.h>

#include "sdk/ads/ad_mediation.h"
#include "src/ads/ad_services.h"
#include "src/ads/applovin_ads_controller.h"
#include "src/ads/show_ads_controller.h"
#include "src/core/data_container.h"
#include "src/scenes/boot_scene.h"
#include "tests/support/test_game.h"
#include "tests/web/loopback_server.h"

namespace skyway::test {

// The menu's store as far as a rewarded video is concerned: its gift, paid on the main thread.
struct GiftingStore : RewardReceiver {
    int gift = 100;
    int payouts = 0;
    std::thread::id paidOn;
    int64_t paidInFrame = -1;
    void RewardUser() override {
        ++payouts;
        paidOn = std::this_thread::get_id();
        paidInFrame = engine::Time::frameCount();
        Data_Container::Instance()->Coins(Data_Container::Instance()->Coins() + gift);
    }
};

// A valid stand-in key (79 letters and digits).
inline const std::string kTestSdkKey(79, 'k');

inline sdk::AdMediationSettings fastMediation() {
    sdk::AdMediationSettings s;
    s.initializeSeconds = 0;
    s.loadSeconds = 0;
    s.fillRate = 1;
    s.videoSeconds = 0.05;
    return s;
}

struct AdsGame {
    AdsGame() {
        sdk::AdMediation::shared().reset(fastMediation());
        game.engine().reachability().setOverride(engine::Reachability::ViaLocalAreaNetwork);
        RewardReceiver::store = &store;
    }
    ~AdsGame() {
        RewardReceiver::store = nullptr;
        RewardReceiver::runningLevel = nullptr;
        sdk::AdMediation::shared().reset();
    }

    // The dispatcher and the adapter, with the SDK started.
    void buildAds(bool rewardedSwitch = true) {
        SCOPED_TRACE("buildAds");
        auto& scene = game.world().activeScene();
        buildPersistentServices(scene);
        dispatcher = scene.createObject("ShowAdsController")->addComponent<ShowAdsController>();
        dispatcher->showRewardedAdsFlag = rewardedSwitch;
        adapter = scene.createObject("ApplovinAdsController")->addComponent<ApplovinAdsController>();
        adapter->mediationSdkKey = kTestSdkKey;
        adapter->RewardedAdUnitId = "rewarded-unit";
        game.frames(1);
        ASSERT_TRUE(pumpUntil(game.engine(), [] { return sdk::AdMediation::shared().isInitialized(); }));
    }

    // One frame, then every SDK event due by now is delivered, so its handler runs in the next frame.
    void frame() {
        game.engine().runFrame();
        sdk::AdMediation::shared().waitUntilIdle();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // Frames until `done()`, in real time, for what the SDK times itself (video length).
    template <class Pred>
    bool until(Pred done, double wallSeconds = 10) {
        return pumpUntil(game.engine(), done, wallSeconds);
    }

    sdk::AdMediation& sdk() { return sdk::AdMediation::shared(); }
    int coins() { return Data_Container::Instance()->Coins(); }
    double now() { return game.engine().clock().time(); }

    HeadlessGame game;
    GiftingStore store;
    ShowAdsController* dispatcher = nullptr;
    ApplovinAdsController* adapter = nullptr;
};

struct AdsFixture : ::testing::Test, AdsGame {};

}  // namespace skyway::test
