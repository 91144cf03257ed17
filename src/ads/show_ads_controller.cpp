// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/ads/show_ads_controller.h"

#include "engine/engine.h"
#include "src/ads/applovin_ads_controller.h"

namespace skyway {

bool IsNetworkReachable() {
    return engine::Engine::current().reachability().current() != engine::Reachability::NotReachable;
}

bool ShowAdsController::ShowRewardedAd() {
    if (!showRewardedAdsFlag) return false;
    const double now = engine::Time::time();
    if (now <= double(lastTimeRewardedAdCalled) + double(rewardedAdDelayTime)) return false;
    // Asked only once the spacing has passed: the question itself starts a load when none is ready.
    auto* adapter = ApplovinAdsController::Instance();
    if (!adapter || !adapter->IsRewardedAdAvailable()) return false;
    adapter->ShowRewardedAd();
    return true;
}

void AdCaller::ShowRewardedAd() {
    if (!IsNetworkReachable()) return;
    if (auto* dispatcher = ShowAdsController::Instance()) dispatcher->ShowRewardedAd();
}

void AdCaller::ShowRewardedAdWithNo(int) { ShowRewardedAd(); }

void ShowRewardedAd::onEnable() {
    if (!IsNetworkReachable()) return;
    if (auto* dispatcher = ShowAdsController::Instance()) dispatcher->ShowRewardedAd();
}

void ShouldGamePlayNativeBeShown::onEnable() {
    if (customGamePlayNativePanel) customGamePlayNativePanel->setActive(false);
}

}  // namespace skyway
