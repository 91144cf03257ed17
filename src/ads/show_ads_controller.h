// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The one place where the game asks for an ad, and the small entry components scenes put on their
// buttons and panels. Only the rewarded video is ever shown: the player asks for it (triple a level
// reward, skip a level, free coins) and is paid when the video reports completion, through
// Data_Container::RewardedAdWatched on the main thread.
#include "engine/scene/game_object.h"
#include "src/core/singleton.h"

namespace skyway {

// Whether the device reports any network it could reach the internet through.
bool IsNetworkReachable();

class ShowAdsController : public Singleton<ShowAdsController> {
public:
    // Format switches (scene values until the remote ad configuration is applied). Only the
    // rewarded-video switch is read by anything the game shows.
    bool showInterstitialAdsFlag = false;
    bool showRewardedInterstitialAdsFlag = false;
    bool showRewardedAdsFlag = false;
    bool showBannerAdsFlag = false;
    bool showCustomNativeAdsFlag = false;
    bool showAdmonNativeAdsFlag = false;
    float interstitialAdDelayTime = 10;
    // Least game time (scaled seconds) between two rewarded videos.
    float rewardedAdDelayTime = 30;
    // Game time of the last rewarded video shown; the adapter stamps it.
    float lastTimeRewardedAdCalled = -30;

    // Asks for a rewarded video: ignored while switched off or too soon after the last one; shows
    // one when the adapter has one ready (otherwise the adapter starts loading one). True when a
    // video is being shown.
    bool ShowRewardedAd();

    const char* typeName() const override { return "ShowAdsController"; }
};

// Button methods.
class AdCaller : public engine::Component {
public:
    void ShowRewardedAd();
    void ShowRewardedAdWithNo(int rewardedAdId);  // the number changes nothing
    bool IsInternetAvailable() const { return IsNetworkReachable(); }
    const char* typeName() const override { return "AdCaller"; }
};

// Asks for a rewarded video whenever its object is shown.
class ShowRewardedAd : public engine::Component {
public:
    int rewardedAdId = 0;  // changes nothing
    bool IsInternetAvailable() const { return IsNetworkReachable(); }
    const char* typeName() const override { return "ShowRewardedAd"; }

protected:
    void onEnable() override;
};

// Keeps the driving screen's promo panel hidden whenever its object is shown.
class ShouldGamePlayNativeBeShown : public engine::Component {
public:
    engine::Ref<engine::GameObject> customGamePlayNativePanel;
    const char* typeName() const override { return "ShouldGamePlayNativeBeShown"; }

protected:
    void onEnable() override;
};

}  // namespace skyway
