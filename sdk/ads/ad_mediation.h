// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// Stand-in for the ad-mediation SDK a phone build links: rewarded video only, with the operations
// the game calls. Like the real one it is one process-wide service with a thread of its own: it
// starts asynchronously, answers loads later, and delivers every event from that thread.
//
// What it does is set by AdMediationSettings (fill rate, delays, error codes, video length). With no
// presenter installed (headless runs) a shown video completes by itself after its length; an
// on-screen presenter shows the video and reports the end or an early close back.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <queue>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/json_reader.h"

namespace sdk {

// The SDK's error codes (negative: the SDK's own; positive: HTTP-like answers of the ad networks).
enum class AdErrorCode : int {
    Unspecified = -1,
    NoFill = 204,
    AdLoadFailed = -5001,
    AdDisplayFailed = -4205,
    NetworkError = -1000,
    NetworkTimeout = -1001,
    NoNetwork = -1009,
    FullscreenAdAlreadyShowing = -23,
    FullscreenAdNotReady = -24,
};
// The symbolic name of a code ("NoFill"), or its decimal digits when the enumeration has none.
std::string errorCodeName(int code);

struct AdInfo {
    std::string adUnitIdentifier;
    std::string networkName = "StandIn";
    double revenue = 0;
};
struct ErrorInfo {
    int code = static_cast<int>(AdErrorCode::Unspecified);
    std::string message;
};
struct Reward {
    std::string label = "coins";
    int amount = 1;
};

// The rewarded-video events. Each is called on the SDK's thread.
struct RewardedAdHandlers {
    std::function<void(const std::string& adUnitId, const AdInfo&)> loaded;
    std::function<void(const std::string& adUnitId, const ErrorInfo&)> loadFailed;
    std::function<void(const std::string& adUnitId, const ErrorInfo&, const AdInfo&)> displayFailed;
    std::function<void(const std::string& adUnitId, const AdInfo&)> displayed;
    std::function<void(const std::string& adUnitId, const AdInfo&)> clicked;
    std::function<void(const std::string& adUnitId, const AdInfo&)> hidden;
    std::function<void(const std::string& adUnitId, const Reward&, const AdInfo&)> receivedReward;
    std::function<void(const std::string& adUnitId, const AdInfo&)> revenuePaid;
};

struct AdMediationSettings {
    double initializeSeconds = 0.5;  // time the SDK takes to start
    double fillRate = 1;             // share of loads that find a video (0..1)
    double loadSeconds = 1;          // time a load takes to answer
    // Failed loads report these codes in turn.
    std::vector<int> loadErrorCodes{static_cast<int>(AdErrorCode::NoFill)};
    int displayErrorCode = 0;        // non-zero: every showing fails to display with this code
    double videoSeconds = 5;         // length of a video
    uint32_t seed = 1;               // for the fill-rate draws

    // Reads the keys of the same names; missing keys keep their defaults, wrong types and values out
    // of range are reported (as the reader's policy says) and keep theirs.
    static AdMediationSettings fromJson(const engine::JsonValue& json);
};

// The on-screen part: a full-screen video with a countdown and a close button. Called on the main
// thread; it reports back with AdMediation::finishVideo() or closeVideo().
class AdPresenter {
public:
    virtual ~AdPresenter() = default;
    virtual void showVideo(const std::string& adUnitId, double seconds) = 0;
    virtual void showDebugger(const std::vector<std::string>& lines) = 0;
};

class AdMediation {
public:
    static AdMediation& shared();

    // ----- the operations the game calls
    // Must precede initializeSdk(); the key is kept and never written anywhere.
    void setSdkKey(const std::string& key);
    // Starts the SDK; isInitialized() turns true after `initializeSeconds`. A missing or malformed
    // key (79 letters and digits) is a console error and the SDK never starts.
    void initializeSdk();
    bool isInitialized() const;
    // Answers later with exactly one loaded or load-failed event. Throws std::logic_error before the
    // SDK has started and std::invalid_argument for an empty ad unit id.
    void loadRewardedAd(const std::string& adUnitId);
    bool isRewardedAdReady(const std::string& adUnitId) const;
    // Shows the loaded video: displayed, revenue paid, then (at the end) received reward and hidden;
    // closed early, only hidden. Without a loaded video: display failed.
    void showRewardedAd(const std::string& adUnitId);
    // Handlers are kept for the rest of the run (nothing unregisters them).
    void addRewardedAdHandlers(RewardedAdHandlers handlers);
    void setHasUserConsent(bool consent);
    // The SDK's diagnostics screen (on the console when no presenter is installed).
    void showMediationDebugger();

    // ----- the stand-in's own controls
    void configure(const AdMediationSettings& settings);
    AdMediationSettings settings() const;
    // A fresh SDK as at process start: nothing pending, no handlers, key, consent or loaded videos.
    void reset(const AdMediationSettings& settings = {});
    void setPresenter(AdPresenter* presenter);  // null: headless videos
    AdPresenter* presenter() const;
    // The player watched the showing video to its end / closed it early (no reward).
    void finishVideo();
    void closeVideo();
    // The player tapped the showing video.
    void clickVideo();

    // ----- read-outs for tests and the debug display
    std::optional<bool> userConsent() const;
    bool isShowingVideo() const;
    int loadRequestCount() const;
    int debuggerOpenCount() const;
    // Blocks until every event due by now has been delivered (or `timeoutSeconds` passed).
    bool waitUntilIdle(double timeoutSeconds = 5);

    AdMediation(const AdMediation&) = delete;
    AdMediation& operator=(const AdMediation&) = delete;
    ~AdMediation();

private:
    using Clock = std::chrono::steady_clock;
    struct Pending {
        Clock::time_point due;
        uint64_t order;
        std::function<void()> run;
        bool operator>(const Pending& o) const { return due != o.due ? due > o.due : order > o.order; }
    };

    AdMediation();
    void post(double delaySeconds, std::function<void()> event);  // caller holds mutex_
    void worker();
    std::vector<RewardedAdHandlers> handlers() const;
    void endVideo(bool watchedToEnd);
    std::vector<std::string> diagnostics() const;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::mutex deliveryMutex_;  // held while an event is delivered; reset() waits for it
    std::priority_queue<Pending, std::vector<Pending>, std::greater<>> queue_;
    uint64_t nextOrder_ = 0;
    bool delivering_ = false;
    bool stopping_ = false;

    AdMediationSettings settings_;
    std::mt19937 random_;
    std::string sdkKey_;
    bool initializing_ = false;
    bool initialized_ = false;
    std::optional<bool> consent_;
    std::set<std::string> loading_;
    std::set<std::string> ready_;
    std::string showing_;          // ad unit of the video on screen, empty when none
    uint64_t showingSerial_ = 0;   // tells a finished showing from a later one
    size_t nextErrorCode_ = 0;
    int loadRequests_ = 0;
    int debuggerOpened_ = 0;
    std::vector<RewardedAdHandlers> handlers_;
    AdPresenter* presenter_ = nullptr;

    std::thread thread_;
};

}  // namespace sdk
