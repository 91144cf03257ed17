// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/gameplay/testing_script.h"

#include <string>

#include "engine/ui/widgets.h"
#include "src/ads/applovin_ads_controller.h"

namespace skyway {

namespace {
// Writes the ads controller's three in-progress flags into text labels on each update, as the
// field name followed by True or False.
void show(engine::Text* label, const char* field, bool flag) {
    // A label left null is skipped, so a scene may wire up only some.
    if (label) label->text = std::string(field) + (flag ? " True" : " False");
}
}  // namespace

void TestingScript::update() {
    auto* adapter = ApplovinAdsController::Instance();
    // Without a controller the labels keep their last text.
    if (!adapter) return;
    show(interstitialText, "isInterstitialInProgress", adapter->isInterstitialInProgress);
    show(rewardedText, "isRewardedInProgress", adapter->isRewardedInProgress);
    show(rewardedInterstitialText, "isRewardedInterstitialInProgress", adapter->isRewardedInterstitialInProgress);
}

}  // namespace skyway
