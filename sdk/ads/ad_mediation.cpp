// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "sdk/ads/ad_mediation.h"

#include <algorithm>
#include <limits>
#include <cctype>
#include <stdexcept>

#include "engine/platform/console.h"

namespace sdk {

// Plays the part of a rewarded-video service inside the process: a request changes the state under
// mutex_ and queues its outcome as a timed event, which one worker thread later passes to the
// registered handlers. Handlers therefore run on that thread, not inside the call that caused
// them. The order is key, initializeSdk, load, show; a unit moves from loading to ready to
// showing, and showing uses up what was loaded. mutex_ guards the state, while deliveryMutex_ is
// held around each event so that reset can wait for a running one.
std::string errorCodeName(int code) {
    switch (static_cast<AdErrorCode>(code)) {
        case AdErrorCode::Unspecified: return "Unspecified";
        case AdErrorCode::NoFill: return "NoFill";
        case AdErrorCode::AdLoadFailed: return "AdLoadFailed";
        case AdErrorCode::AdDisplayFailed: return "AdDisplayFailed";
        case AdErrorCode::NetworkError: return "NetworkError";
        case AdErrorCode::NetworkTimeout: return "NetworkTimeout";
        case AdErrorCode::NoNetwork: return "NoNetwork";
        case AdErrorCode::FullscreenAdAlreadyShowing: return "FullscreenAdAlreadyShowing";
        case AdErrorCode::FullscreenAdNotReady: return "FullscreenAdNotReady";
    }
    // A code without a name here comes out as its number, which can happen because the settings
    // accept a wide range of integers.
    return std::to_string(code);
}

AdMediationSettings AdMediationSettings::fromJson(const engine::JsonValue& json) {
    AdMediationSettings s;
    // An absent section silently means the defaults, while one of the wrong type is reported
    // first.
    if (!json.present()) return s;
    if (!json.isObject()) {
        json.fail("must be an object; using the defaults");
        return s;
    }
    s.initializeSeconds = json["initializeSeconds"].asDouble(s.initializeSeconds, 0, 3600);
    s.fillRate = json["fillRate"].asDouble(s.fillRate, 0, 1);
    s.loadSeconds = json["loadSeconds"].asDouble(s.loadSeconds, 0, 3600);
    s.videoSeconds = json["videoSeconds"].asDouble(s.videoSeconds, 0, 3600);
    s.displayErrorCode = json["displayErrorCode"].asInt(s.displayErrorCode, -1000000, 1000000);
    if (const engine::JsonValue codes = json["loadErrorCodes"]; codes.present()) {
        std::vector<int> read;
        // The list is taken whole or not at all. A list of 65 entries makes this false, so the
        // loop is skipped and just the message about the list's length is given.
        bool whole = codes.isArray() && codes.size() > 0 && codes.size() <= 64;
        for (size_t i = 0; whole && i < codes.size(); ++i) {
            // Each code on its own says what is wrong with it; the list then keeps its default.
            constexpr long long kNone = std::numeric_limits<long long>::min();
            const long long code = codes[i].required().asInt64(kNone, -1000000, 1000000);
            if (code == kNone) whole = false;
            else read.push_back(static_cast<int>(code));
        }
        if (!codes.isArray() || codes.size() == 0 || codes.size() > 64)
            codes.fail("must be a list of 1 to 64 whole numbers");
        else if (whole)
            s.loadErrorCodes = std::move(read);
    }
    return s;
}

// ---------------------------------------------------------------------------------------------

AdMediation& AdMediation::shared() {
    // Built on the first call, which the language makes thread-safe, and destroyed at exit, where
    // the destructor stops the worker.
    static AdMediation sdk;
    return sdk;
}

// settings_ has to be declared before random_, since members are initialised in declaration order
// and the seed is read here.
AdMediation::AdMediation() : random_(settings_.seed) {
    // The console must outlive this process-wide service, whose thread may still be writing to it.
    engine::Console::info("Ad mediation SDK stand-in loaded");
    // Started in the body, when the members the worker uses already exist.
    thread_ = std::thread([this] { worker(); });
}

AdMediation::~AdMediation() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock so that the worker can't check the flag, miss the wake-up and then
        // sleep on.
        stopping_ = true;
    }
    wake_.notify_all();
    // Waits for an event that is being delivered; those still queued are dropped.
    thread_.join();
}

// The caller must hold mutex_, since the queue is not locked here. A negative delay counts as
// zero, and even a zero delay runs on the worker, after the caller has let go of the lock.
void AdMediation::post(double delaySeconds, std::function<void()> event) {
    const auto due = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(std::max(0.0, delaySeconds)));
    queue_.push(Pending{due, nextOrder_++, std::move(event)});
    // The worker may be sleeping until a later event: if it waits for one 30 seconds away and this
    // one is due now, it has to look at the queue again.
    wake_.notify_all();
}

// Holds mutex_ except while it sleeps or delivers. After each wait it starts over, so a stray
// wake-up, a new earlier event or an emptied queue is handled by the same checks.
void AdMediation::worker() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (queue_.empty()) {
            idle_.notify_all();
            wake_.wait(lock);
            continue;
        }
        if (const Clock::time_point due = queue_.top().due; due > Clock::now()) {
            idle_.notify_all();
            // A copy: the queue may change (or be emptied by reset()) while the lock is let go.
            wake_.wait_until(lock, due);
            continue;
        }
        auto event = queue_.top().run;
        queue_.pop();
        // The event has left the queue but hasn't run yet; without this flag waitUntilIdle would
        // take that gap for idleness.
        delivering_ = true;
        // Events lock mutex_ themselves, and their handlers may call back into this class, so it
        // can't be held while they run.
        lock.unlock();
        {
            std::lock_guard delivery(deliveryMutex_);
            event();
        }
        lock.lock();
        delivering_ = false;
    }
    idle_.notify_all();
}

// Idle means that nothing is being delivered and nothing is due yet. A load that ends in 5 seconds
// doesn't count as pending, so this can return true while it is under way; false means the timeout
// passed first.
bool AdMediation::waitUntilIdle(double timeoutSeconds) {
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, std::chrono::duration<double>(timeoutSeconds), [this] {
        return !delivering_ && (queue_.empty() || queue_.top().due > Clock::now());
    });
}

// Returns a copy, so handlers are called without the lock and one of them may add more handlers
// without upsetting the caller's loop.
std::vector<RewardedAdHandlers> AdMediation::handlers() const {
    std::lock_guard lock(mutex_);
    return handlers_;
}

// ----- operations --------------------------------------------------------------------------------

void AdMediation::setSdkKey(const std::string& key) {
    std::lock_guard lock(mutex_);
    sdkKey_ = key;
}

void AdMediation::initializeSdk() {
    std::lock_guard lock(mutex_);
    if (initialized_ || initializing_) return;
    // The unsigned char matters: isalnum is undefined for negative values, which a plain char can
    // hold.
    const bool wellFormed = sdkKey_.size() == 79 && std::all_of(sdkKey_.begin(), sdkKey_.end(), [](unsigned char c) {
                                return std::isalnum(c) != 0;
                            });
    if (!wellFormed) {
        engine::Console::error("Ad mediation: the SDK key is missing or malformed (79 letters and digits expected); "
                               "the SDK stays uninitialised");
        // Neither flag has been set, so a later call can try again with another key.
        return;
    }
    initializing_ = true;
    // initialized_ turns true when the event runs, not here; with initializeSeconds at 2, loads
    // throw for about two seconds after this call.
    post(settings_.initializeSeconds, [this] {
        {
            std::lock_guard l(mutex_);
            initializing_ = false;
            initialized_ = true;
        }
        engine::Console::info("Ad mediation SDK initialised");
    });
}

bool AdMediation::isInitialized() const {
    std::lock_guard lock(mutex_);
    return initialized_;
}

void AdMediation::loadRewardedAd(const std::string& adUnitId) {
    std::lock_guard lock(mutex_);
    if (!initialized_) throw std::logic_error("The ad mediation SDK is not initialised yet");
    if (adUnitId.empty()) throw std::invalid_argument("The rewarded ad unit id is empty");
    // Counts each accepted request, including one that joins a load under way, but not the calls
    // that threw above.
    ++loadRequests_;
    if (loading_.contains(adUnitId)) return;  // the load under way answers for both
    loading_.insert(adUnitId);
    post(settings_.loadSeconds, [this, adUnitId] {
        bool filled;
        int code;
        {
            std::lock_guard l(mutex_);
            loading_.erase(adUnitId);
            // The draw is at least 0 and below 1, so a fill rate of 0 never fills and a rate of 1
            // always does.
            filled = std::uniform_real_distribution<double>(0, 1)(random_) < settings_.fillRate;
            const auto& codes = settings_.loadErrorCodes;
            // The codes are used in turn and the counter moves on for filled loads too: with three
            // codes, the fifth finished load picks index 4 % 3 = 1. The check for an empty list
            // also avoids a division by zero.
            code = codes.empty() ? static_cast<int>(AdErrorCode::NoFill) : codes[nextErrorCode_++ % codes.size()];
            // Marked ready before the handlers run, so a loaded handler can show the video
            // straight away.
            if (filled) ready_.insert(adUnitId);
        }
        const AdInfo info{adUnitId};
        for (auto& h : handlers()) {
            if (filled && h.loaded) h.loaded(adUnitId, info);
            if (!filled && h.loadFailed) h.loadFailed(adUnitId, ErrorInfo{code, "No video was available"});
        }
    });
}

bool AdMediation::isRewardedAdReady(const std::string& adUnitId) const {
    std::lock_guard lock(mutex_);
    // While a video is showing, no unit counts as ready, not even another one that is loaded.
    return initialized_ && ready_.contains(adUnitId) && showing_.empty();
}

// Refusals don't throw; they reach the caller later through displayFailed. An accepted show ends
// through endVideo, called by the timer below or through finishVideo or closeVideo.
void AdMediation::showRewardedAd(const std::string& adUnitId) {
    AdPresenter* presenter = nullptr;
    double seconds = 0;
    {
        std::lock_guard lock(mutex_);
        auto fail = [&](AdErrorCode code, const char* message) {
            post(0, [this, adUnitId, code, message] {
                for (auto& h : handlers())
                    if (h.displayFailed) h.displayFailed(adUnitId, ErrorInfo{static_cast<int>(code), message}, AdInfo{adUnitId});
            });
        };
        if (!showing_.empty()) return fail(AdErrorCode::FullscreenAdAlreadyShowing, "Another video is showing");
        if (!ready_.contains(adUnitId)) return fail(AdErrorCode::FullscreenAdNotReady, "No video is loaded");
        // Spent from here on, even if the display error below is forced, so the unit has to be
        // loaded again.
        ready_.erase(adUnitId);
        if (settings_.displayErrorCode != 0) {
            const int code = settings_.displayErrorCode;
            post(0, [this, adUnitId, code] {
                for (auto& h : handlers())
                    if (h.displayFailed) h.displayFailed(adUnitId, ErrorInfo{code, "The video couldn't be shown"}, AdInfo{adUnitId});
            });
            return;
        }
        showing_ = adUnitId;
        // Tells this showing from later ones. If video 1 is closed early and video 2 starts, the
        // timer of the first still holds serial 1, finds 2 and leaves the second alone.
        const uint64_t serial = ++showingSerial_;
        // Queued before the presenter is told, so it is already in line if the presenter ends the
        // video at once.
        post(0, [this, adUnitId] {
            const AdInfo info{adUnitId, "StandIn", 0.01};
            for (auto& h : handlers()) {
                if (h.displayed) h.displayed(adUnitId, info);
                if (h.revenuePaid) h.revenuePaid(adUnitId, info);
            }
        });
        presenter = presenter_;
        seconds = settings_.videoSeconds;
        // With no presenter the timer plays the viewer and counts the video as watched to the end.
        // A presenter has to report the end itself.
        if (!presenter) {
            post(seconds, [this, serial] {
                {
                    std::lock_guard l(mutex_);
                    if (showingSerial_ != serial || showing_.empty()) return;  // closed early
                }
                // endVideo takes mutex_ itself, so the lock for the check above is released first.
                endVideo(true);
            });
        }
    }
    // Called without the lock, on the caller's thread, so the presenter may call back into this
    // class from here.
    if (presenter) presenter->showVideo(adUnitId, seconds);
}

void AdMediation::endVideo(bool watchedToEnd) {
    std::lock_guard lock(mutex_);
    // The first end wins: a second one finds nothing showing and queues neither reward nor hidden.
    if (showing_.empty()) return;
    // Emptied at once, so another loaded unit can be shown before the hidden handlers have run.
    const std::string adUnitId = std::exchange(showing_, {});
    post(0, [this, adUnitId, watchedToEnd] {
        const AdInfo info{adUnitId};
        for (auto& h : handlers()) {
            // The reward comes before hidden, so a handler that sums up on hidden already knows of
            // it; a video closed early gives hidden alone.
            if (watchedToEnd && h.receivedReward) h.receivedReward(adUnitId, Reward{}, info);
            if (h.hidden) h.hidden(adUnitId, info);
        }
    });
}

void AdMediation::finishVideo() { endVideo(true); }
void AdMediation::closeVideo() { endVideo(false); }

void AdMediation::clickVideo() {
    std::lock_guard lock(mutex_);
    if (showing_.empty()) return;
    // The unit is copied into the event, since the video may have ended by the time it runs.
    post(0, [this, adUnitId = showing_] {
        for (auto& h : handlers())
            if (h.clicked) h.clicked(adUnitId, AdInfo{adUnitId});
    });
}

void AdMediation::addRewardedAdHandlers(RewardedAdHandlers h) {
    std::lock_guard lock(mutex_);
    // Handlers are looked up at delivery, so new ones also receive events that were queued before
    // they were added.
    handlers_.push_back(std::move(h));
}

void AdMediation::setHasUserConsent(bool consent) {
    std::lock_guard lock(mutex_);
    consent_ = consent;
}

std::vector<std::string> AdMediation::diagnostics() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> lines;
    lines.push_back(std::string("Mediation debugger: SDK ") + (initialized_ ? "initialised" : "not initialised") +
                    ", SDK key " + (sdkKey_.empty() ? "missing" : "set"));
    // Consent has three states: it stays empty until set, which keeps "not set" apart from
    // "refused".
    lines.push_back(std::string("Mediation debugger: user consent ") +
                    (!consent_ ? "not set" : *consent_ ? "given" : "refused"));
    lines.push_back("Mediation debugger: network StandIn, fill rate " + std::to_string(settings_.fillRate));
    for (const auto& unit : ready_) lines.push_back("Mediation debugger: rewarded ad unit " + unit + " ready");
    for (const auto& unit : loading_) lines.push_back("Mediation debugger: rewarded ad unit " + unit + " loading");
    if (ready_.empty() && loading_.empty()) lines.push_back("Mediation debugger: no video loaded");
    return lines;
}

void AdMediation::showMediationDebugger() {
    // Taken before the lock below, because diagnostics locks mutex_ itself.
    const auto lines = diagnostics();
    AdPresenter* presenter;
    {
        std::lock_guard lock(mutex_);
        ++debuggerOpened_;
        presenter = presenter_;
    }
    if (presenter) presenter->showDebugger(lines);
    else
        for (const auto& line : lines) engine::Console::info(line);
}

// ----- stand-in controls ----------------------------------------------------------------------

void AdMediation::configure(const AdMediationSettings& settings) {
    std::lock_guard lock(mutex_);
    // The generator restarts only for a new seed, so changing a delay midway keeps the random
    // sequence going.
    if (settings.seed != settings_.seed) random_.seed(settings.seed);
    // Events already queued keep their due times, but a load under way uses the new fill rate and
    // codes, which it reads when it ends.
    settings_ = settings;
}

AdMediationSettings AdMediation::settings() const {
    std::lock_guard lock(mutex_);
    return settings_;
}

// Takes the locks in the worker's order, deliveryMutex_ and then mutex_; the reverse could
// deadlock with an event that is waiting for mutex_. Afterwards the key, initialisation, handlers
// and presenter all have to be set up again.
void AdMediation::reset(const AdMediationSettings& settings) {
    std::lock_guard delivery(deliveryMutex_);  // no event is half delivered from here on
    std::lock_guard lock(mutex_);
    queue_ = {};
    settings_ = settings;
    // Reseeded even when the seed is the same, so each run after a reset draws the same sequence.
    random_.seed(settings.seed);
    sdkKey_.clear();
    initializing_ = initialized_ = false;
    consent_.reset();
    loading_.clear();
    ready_.clear();
    showing_.clear();
    // Raised rather than zeroed, so that a serial from before the reset can't match a later video.
    ++showingSerial_;
    nextErrorCode_ = 0;
    loadRequests_ = 0;
    debuggerOpened_ = 0;
    handlers_.clear();
    presenter_ = nullptr;
}

// The pointer is kept but not owned: the presenter must outlive its use here, and null goes back
// to the timed video and console output.
void AdMediation::setPresenter(AdPresenter* presenter) {
    std::lock_guard lock(mutex_);
    presenter_ = presenter;
}

AdPresenter* AdMediation::presenter() const {
    std::lock_guard lock(mutex_);
    return presenter_;
}

std::optional<bool> AdMediation::userConsent() const {
    std::lock_guard lock(mutex_);
    return consent_;
}

// Turns false as soon as the video ends, which is before the hidden handlers are called.
bool AdMediation::isShowingVideo() const {
    std::lock_guard lock(mutex_);
    return !showing_.empty();
}

int AdMediation::loadRequestCount() const {
    std::lock_guard lock(mutex_);
    return loadRequests_;
}

int AdMediation::debuggerOpenCount() const {
    std::lock_guard lock(mutex_);
    return debuggerOpened_;
}

}  // namespace sdk
