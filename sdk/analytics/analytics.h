// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// Stand-in for the analytics SDK a phone build links. What a phone would send to the analytics
// service is appended, one JSON object a line, to analytics.jsonl in the game's data folder. The
// file is kept to about 1 MiB: when it is full it becomes analytics.jsonl.1 (one old file is kept).
// Main thread only.
#include <filesystem>
#include <string>

namespace sdk {

enum class ProgressionStatus { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };

// Receives the answer of the tracking-permission prompt (iPhone only).
class TrackingAuthorizationListener {
public:
    virtual ~TrackingAuthorizationListener() = default;
    virtual void GameAnalyticsATTListenerNotDetermined() = 0;
    virtual void GameAnalyticsATTListenerRestricted() = 0;
    virtual void GameAnalyticsATTListenerDenied() = 0;
    virtual void GameAnalyticsATTListenerAuthorized() = 0;
};

class Analytics {
public:
    // Starts a session; events go to the running engine's data folder from now on. Events sent before
    // the first initialisation are dropped with a console warning, as the service would never see them.
    static void initialize();
    static bool isInitialized();
    static int initializeCount();  // since the process started
    // Asks for permission to track; the listener gets exactly one answer. Phones without such a
    // prompt (and this desktop build) answer "not determined" at once.
    static void requestTrackingAuthorization(TrackingAuthorizationListener& listener);

    static void addProgressionEvent(ProgressionStatus status, const std::string& progression01,
                                    const std::string& progression02);
    static void addDesignEvent(const std::string& eventId, float value);

    // Where the events of the current session go (empty before initialisation).
    static const std::filesystem::path& eventsFile();
};

}  // namespace sdk
