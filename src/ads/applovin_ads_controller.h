// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The rewarded-video side of the ad-mediation SDK: starts the SDK, loads a video the first time one
// is wanted and again after every showing, retries failed loads with a growing back-off (2, 4, 8,
// 16, 32, then 64 s of game time), shows a video when the dispatcher asks, and turns the SDK's reward
// call-back into Data_Container::RewardedAdWatched on the main thread.
//
// The SDK calls back from its own thread. Every event is handed to the main-thread call queue and
// handled there in the next frame; the reward's only work on the SDK's thread is that hand-over.
#include <memory>
#include <mutex>
#include <string>

#include "engine/platform/main_thread_queue.h"
#include "engine/ui/selectables.h"
#include "sdk/ads/ad_mediation.h"
#include "src/core/singleton.h"

namespace skyway {

class ApplovinAdsController : public Singleton<ApplovinAdsController> {
public:
    // Supplied with the build (settings/ads.json); never written to the console.
    std::string mediationSdkKey;
    std::string RewardedAdUnitId = "ENTER_REWARD_AD_UNIT_ID_HERE";
    bool isInterstitialInProgress = false;          // that format is never loaded
    bool isRewardedInProgress = false;              // a load is under way
    bool isRewardedInterstitialInProgress = false;  // that format is never loaded
    int rewardedRetryAttempt = 0;                   // failed loads since the last good one
    bool rewardedInitializedLocally = false;        // handlers registered with the SDK

    // True when a video can be shown now; starts a load when none is ready and none is under way.
    bool IsRewardedAdAvailable();
    // Shows the ready video and stamps the dispatcher's lastTimeRewardedAdCalled.
    void ShowRewardedAd();
    void LoadRewardedAd();
    void InitializeRewardedAds();
    bool IsInternetAvailable() const;

    // Event handlers, run on the main thread.
    void OnRewardedAdLoadedEvent(const std::string& adUnitId, const sdk::AdInfo& adInfo);
    void OnRewardedAdFailedEvent(const std::string& adUnitId, const sdk::ErrorInfo& errorInfo);
    void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, const sdk::ErrorInfo& errorInfo,
                                          const sdk::AdInfo& adInfo);
    void OnRewardedAdDisplayedEvent(const std::string& adUnitId, const sdk::AdInfo& adInfo);
    void OnRewardedAdClickedEvent(const std::string& adUnitId, const sdk::AdInfo& adInfo);
    void OnRewardedAdDismissedEvent(const std::string& adUnitId, const sdk::AdInfo& adInfo);
    // May run on any thread: writes its line and hands the payout to the main thread.
    void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const sdk::Reward& reward,
                                         const sdk::AdInfo& adInfo);
    void OnRewardedAdRevenuePaidEvent(const std::string& adUnitId, const sdk::AdInfo& adInfo);

    // Seconds before the next load after `attempt` failures in a row.
    static double RetryDelay(int attempt);

    const char* typeName() const override { return "ApplovinAdsController"; }

    // Hands actions from the SDK's thread to the main-thread queue, and stops doing so the moment
    // the adapter goes (the SDK keeps its handlers for the rest of the process).
    struct MainThreadBridge {
        std::mutex mutex;
        engine::MainThreadQueue* queue = nullptr;
        void post(std::function<void()> action);
        void close();
    };

protected:
    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    void RegisterHandlers();
    engine::Sequence RetryAfter(double seconds);
    std::shared_ptr<MainThreadBridge> bridge_ = std::make_shared<MainThreadBridge>();
};

// A button that opens the SDK's diagnostics screen, loaded video or not.
class ShowMediationDebugger : public engine::Component {
public:
    engine::Button* _button = nullptr;  // unset: the button on this object

    void ShowMediationDebuggerClicked();
    const char* typeName() const override { return "ShowMediationDebugger"; }

protected:
    void awake() override;
};

}  // namespace skyway
