// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The game's one front to the analytics SDK: starts it (on iPhones after the tracking-permission
// prompt) and turns game moments into progression events (level start, complete, fail) and design
// events (a name and a number) for garage and shop actions.
//
// Senders reach the controller through Instance() and send nothing when it is null:
//   if (auto* analytics = GameAnalyticsController::Instance()) analytics->LevelCompleteEvent(mode, level);
#include <string>

#include "sdk/analytics/analytics.h"
#include "src/core/singleton.h"

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace skyway {

// Whether this build runs on an iPhone, where tracking needs the player's permission first.
#if defined(__APPLE__) && defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE
inline constexpr bool kRunsOnIPhone = true;
#else
inline constexpr bool kRunsOnIPhone = false;
#endif

// The analytics start-up and the answers of the tracking-permission prompt. The first controller to
// wake is registered; a later one destroys its own object.
template <class T>
class IDFAConsentStatusController : public Singleton<T>, public sdk::TrackingAuthorizationListener {
public:
    void GameAnalyticsATTListenerNotDetermined() override { sdk::Analytics::initialize(); }
    void GameAnalyticsATTListenerRestricted() override { sdk::Analytics::initialize(); }
    void GameAnalyticsATTListenerDenied() override { sdk::Analytics::initialize(); }
    void GameAnalyticsATTListenerAuthorized() override { sdk::Analytics::initialize(); }

protected:
    void start() override {
        if (Singleton<T>::Instance() != this) return;  // a copy on its way out starts nothing
        if constexpr (kRunsOnIPhone) sdk::Analytics::requestTrackingAuthorization(*this);
        else sdk::Analytics::initialize();
    }
};

class GameAnalyticsController : public IDFAConsentStatusController<GameAnalyticsController> {
public:
    void LevelStartEvent(const std::string& modeName, int levelNo);
    void LevelCompleteEvent(const std::string& modeName, int levelNo);
    void LevelFailEvent(const std::string& modeName, int levelNo);
    void SendCustomEvent(const std::string& eventName, float eventValue);
    void ShowCustomEvent();

    // The mode name events carry for a level's stored mode value: "RiveRadu" for 0, "RARizoru" otherwise.
    static std::string ModeName(int storedMode) { return storedMode == 0 ? "RiveRadu" : "RARizoru"; }

    const char* typeName() const override { return "GameAnalyticsController"; }
};

}  // namespace skyway
