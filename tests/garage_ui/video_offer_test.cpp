// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// Short of coins in the garage: the dialog offers a video for coins, and each tap asks for one.
#include <chrono>
#include <thread>

#include "sdk/ads/ad_mediation.h"
#include "tests/garage_ui/garage_fixture.h"

namespace skyway::test {
namespace {

TEST_F(GarageTest, ShortOfCoinsTheDialogsOfferAVideo) {
    openSelection(0);
    game.engine().reachability().setOverride(engine::Reachability::ViaLocalAreaNetwork);
    sdk::AdMediation& sdk = sdk::AdMediation::shared();
    ASSERT_TRUE(game.runUntil([&] {
        if (sdk.isInitialized()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return false;
    }, 250)) << "the ad network's stand-in starts on its own clock";
    ASSERT_TRUE(click(std::string(kPanel) + "Upgrades"));
    ASSERT_TRUE(click("Canvas/UpgradesPanel/Engine/Upgrade"));
    ASSERT_TRUE(shown("Canvas/NotEnoughCoinsPanel"));
    // Offline, a tap asks for nothing; online, each tap asks (none ready: the first starts a load).
    game.engine().reachability().setOverride(engine::Reachability::NotReachable);
    const int loads = sdk.loadRequestCount();
    ASSERT_TRUE(click("Canvas/NotEnoughCoinsPanel/Panel/WatchVideo"));
    EXPECT_EQ(sdk.loadRequestCount(), loads);
    game.engine().reachability().setOverride(engine::Reachability::ViaLocalAreaNetwork);
    ASSERT_TRUE(click("Canvas/NotEnoughCoinsPanel/Panel/WatchVideo"));
    EXPECT_EQ(sdk.loadRequestCount(), loads + 1);
    EXPECT_TRUE(shown("Canvas/NotEnoughCoinsPanel/Panel/WatchVideo/VideoRequest"));
    ASSERT_TRUE(click("Canvas/NotEnoughCoinsPanel/Panel/Close"));
    EXPECT_FALSE(shown("Canvas/NotEnoughCoinsPanel"));
}

}  // namespace
}  // namespace skyway::test
