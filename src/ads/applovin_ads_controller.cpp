// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/ads/applovin_ads_controller.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/engine.h"
#include "engine/platform/console.h"
#include "src/ads/show_ads_controller.h"
#include "src/core/data_container.h"

namespace skyway {

namespace {

// One SDK instance serves every adapter, so a video loaded for one adapter can still be there for
// the next, while each adapter keeps its own record of whether it has registered handlers.
sdk::AdMediation& mediation() { return sdk::AdMediation::shared(); }

// Logs at once, then leaves the payment to the main thread. The posted action captures nothing and
// looks up Data_Container when it runs, so a reward already queued is paid even if the adapter is
// destroyed in the meantime.
void handOverReward(ApplovinAdsController::MainThreadBridge& bridge) {
    engine::Console::info("Rewarded ad received reward");
    bridge.post([] {
        if (auto* data = Data_Container::Instance()) data->RewardedAdWatched();
        else engine::Console::warning("Rewarded video watched but no Data_Container is there to pay it");
    });
}

}  // namespace

// The lock is held through the enqueue, so close() cannot clear the pointer between the test and
// its use. Before awake() and after close() there is no queue, and the action is dropped silently.
void ApplovinAdsController::MainThreadBridge::post(std::function<void()> action) {
    std::lock_guard lock(mutex);
    if (queue) queue->enqueue(std::move(action));
}

// Waits for a post in progress to finish; once this returns, no later post reaches the queue,
// though actions already in it stay there.
void ApplovinAdsController::MainThreadBridge::close() {
    std::lock_guard lock(mutex);
    queue = nullptr;
}

void ApplovinAdsController::awake() {
    std::lock_guard lock(bridge_->mutex);
    bridge_->queue = &engine::Engine::current().mainThread();
}

void ApplovinAdsController::onDestroy() { bridge_->close(); }

void ApplovinAdsController::start() {
    if (Instance() != this) return;  // a copy on its way out starts nothing
    // The key goes in before initialization, and both wait for start() so that buildAdServices can
    // fill in the fields after adding the component.
    mediation().setSdkKey(mediationSdkKey);
    mediation().initializeSdk();
}

bool ApplovinAdsController::IsInternetAvailable() const { return IsNetworkReachable(); }

// More than a query: when online, initialized and without a ready video, it also asks for a load
// unless one is running. That call still returns false, and a later one can find the video. The
// retry, dismissal and display-failure paths call it just for this effect.
bool ApplovinAdsController::IsRewardedAdAvailable() {
    if (!IsInternetAvailable()) return false;
    if (!mediation().isInitialized()) return false;
    if (mediation().isRewardedAdReady(RewardedAdUnitId)) return true;
    if (!isRewardedInProgress) LoadRewardedAd();
    return false;
}

// The first call takes a detour: InitializeRewardedAds registers the handlers, then calls back
// here, and this time the request is made.
void ApplovinAdsController::LoadRewardedAd() {
    if (!rewardedInitializedLocally) {
        InitializeRewardedAds();  // ends by asking for the load
        return;
    }
    // Set before the request, so that the reset by the loaded or failed event cannot be
    // overwritten by this line.
    isRewardedInProgress = true;
    try {
        mediation().loadRewardedAd(RewardedAdUnitId);
    } catch (const std::exception& e) {
        engine::Console::error(e.what());
    }
}

void ApplovinAdsController::InitializeRewardedAds() {
    // Must come before the load: it sets rewardedInitializedLocally, without which LoadRewardedAd
    // and this method would call each other endlessly.
    RegisterHandlers();
    if (!isRewardedInProgress) LoadRewardedAd();
}

// Adds a whole set of handlers to the shared SDK, so a second call for one adapter would handle
// its events twice. LoadRewardedAd and ShowRewardedAd check rewardedInitializedLocally before
// coming here.
void ApplovinAdsController::RegisterHandlers() {
    rewardedInitializedLocally = true;
    // Events other than the reward are handled on the main thread, by this adapter if it still exists.
    auto bridge = bridge_;
    engine::Ref<ApplovinAdsController> self(this);
    // Two checks cover an adapter that goes away: the closed bridge drops events that arrive
    // afterwards, and the reference, tested when the action runs, skips those that were already
    // queued.
    auto onMain = [bridge, self](auto handle) {
        bridge->post([self, handle = std::move(handle)] {
            if (auto* adapter = self.get()) handle(*adapter);
        });
    };
    sdk::RewardedAdHandlers handlers;
    handlers.loaded = [onMain](const std::string& unit, const sdk::AdInfo& info) {
        // The inner capture copies the unit and info, since the SDK's references need not last
        // until the queue runs the action.
        onMain([=](ApplovinAdsController& a) { a.OnRewardedAdLoadedEvent(unit, info); });
    };
    handlers.loadFailed = [onMain](const std::string& unit, const sdk::ErrorInfo& error) {
        onMain([=](ApplovinAdsController& a) { a.OnRewardedAdFailedEvent(unit, error); });
    };
    handlers.displayFailed = [onMain](const std::string& unit, const sdk::ErrorInfo& error, const sdk::AdInfo& info) {
        onMain([=](ApplovinAdsController& a) { a.OnRewardedAdFailedToDisplayEvent(unit, error, info); });
    };
    handlers.displayed = [onMain](const std::string& unit, const sdk::AdInfo& info) {
        onMain([=](ApplovinAdsController& a) { a.OnRewardedAdDisplayedEvent(unit, info); });
    };
    handlers.clicked = [onMain](const std::string& unit, const sdk::AdInfo& info) {
        onMain([=](ApplovinAdsController& a) { a.OnRewardedAdClickedEvent(unit, info); });
    };
    handlers.hidden = [onMain](const std::string& unit, const sdk::AdInfo& info) {
        onMain([=](ApplovinAdsController& a) { a.OnRewardedAdDismissedEvent(unit, info); });
    };
    // Goes through the bridge alone, without the adapter reference, so that the payment does not
    // depend on the adapter when the action runs.
    handlers.receivedReward = [bridge](const std::string&, const sdk::Reward&, const sdk::AdInfo&) {
        handOverReward(*bridge);
    };
    handlers.revenuePaid = [onMain](const std::string& unit, const sdk::AdInfo& info) {
        onMain([=](ApplovinAdsController& a) { a.OnRewardedAdRevenuePaidEvent(unit, info); });
    };
    mediation().addRewardedAdHandlers(std::move(handlers));
}

// Does nothing when no video is ready, not even ask for a load; the dispatcher's time is then left
// as it was.
void ApplovinAdsController::ShowRewardedAd() {
    if (!mediation().isRewardedAdReady(RewardedAdUnitId)) return;
    // A video loaded for an earlier adapter may be waiting: this one must hear its reward.
    if (!rewardedInitializedLocally) RegisterHandlers();
    mediation().showRewardedAd(RewardedAdUnitId);
    if (auto* dispatcher = ShowAdsController::Instance())
        dispatcher->lastTimeRewardedAdCalled = static_cast<float>(engine::Time::time());
}

// Doubles with each failure in a row, up to a ceiling: attempt 1 gives 2 seconds, attempt 3 gives
// 8, and attempt 6 or later gives 64.
double ApplovinAdsController::RetryDelay(int attempt) { return std::pow(2.0, std::min(6, attempt)); }

engine::Sequence ApplovinAdsController::RetryAfter(double seconds) {
    co_await engine::WaitSeconds{seconds};
    // Checks everything afresh instead of loading directly, as the network or a ready video may
    // have changed during the wait.
    IsRewardedAdAvailable();
}

void ApplovinAdsController::OnRewardedAdLoadedEvent(const std::string&, const sdk::AdInfo&) {
    engine::Console::info("Rewarded ad loaded");
    // Ends the run of failures, so the next one waits 2 seconds again.
    rewardedRetryAttempt = 0;
    isRewardedInProgress = false;
}

void ApplovinAdsController::OnRewardedAdFailedEvent(const std::string&, const sdk::ErrorInfo& errorInfo) {
    // Counted before the delay is worked out, so the first failure waits 2 seconds rather than 1.
    ++rewardedRetryAttempt;
    const double delay = RetryDelay(rewardedRetryAttempt);
    engine::Console::info("Rewarded ad failed to load with error code: " + sdk::errorCodeName(errorInfo.code));
    // Has to be cleared before the retry runs, or IsRewardedAdAvailable would take the failed load
    // for one still running and ask for nothing.
    isRewardedInProgress = false;
    startSequence(RetryAfter(delay));
}

void ApplovinAdsController::OnRewardedAdFailedToDisplayEvent(const std::string&, const sdk::ErrorInfo& errorInfo,
                                                             const sdk::AdInfo&) {
    engine::Console::info("Rewarded ad failed to display with error code: " + sdk::errorCodeName(errorInfo.code));
    // Looks for a replacement at once; the retry count and its delay belong to failed loads only.
    IsRewardedAdAvailable();
}

void ApplovinAdsController::OnRewardedAdDisplayedEvent(const std::string&, const sdk::AdInfo&) {
    engine::Console::info("Rewarded ad displayed");
}

void ApplovinAdsController::OnRewardedAdClickedEvent(const std::string&, const sdk::AdInfo&) {
    engine::Console::info("Rewarded ad clicked");
}

void ApplovinAdsController::OnRewardedAdDismissedEvent(const std::string&, const sdk::AdInfo&) {
    engine::Console::info("Rewarded ad dismissed");
    // The shown video is used up, so the next one is requested now to be ready by the time it is
    // wanted.
    IsRewardedAdAvailable();
}

void ApplovinAdsController::OnRewardedAdReceivedRewardEvent(const std::string&, const sdk::Reward&,
                                                            const sdk::AdInfo&) {
    handOverReward(*bridge_);
}

void ApplovinAdsController::OnRewardedAdRevenuePaidEvent(const std::string&, const sdk::AdInfo&) {
    engine::Console::info("Rewarded ad revenue paid");
}

void ShowMediationDebugger::awake() {
    // A button assigned beforehand wins; otherwise the one on the same object is used. With
    // neither, a warning is logged and no click is connected.
    if (!_button) _button = gameObject().getComponent<engine::Button>();
    if (!_button) {
        engine::Console::warning("ShowMediationDebugger on " + gameObject().name + " has no button");
        return;
    }
    // The button may outlive this component: the click checks it is still there.
    _button->onClick.addListener([self = engine::Ref<ShowMediationDebugger>(this)] {
        if (auto* debugger = self.get()) debugger->ShowMediationDebuggerClicked();
    });
}

void ShowMediationDebugger::ShowMediationDebuggerClicked() { mediation().showMediationDebugger(); }

}  // namespace skyway
