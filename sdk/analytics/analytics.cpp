// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "sdk/analytics/analytics.h"

#include <chrono>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/platform/console.h"

namespace sdk {
namespace {

// Turns game events into JSON objects and appends them to a log on disk. The add functions only
// build the object; send() checks the session, rotates a full log, stamps the time and writes.
// They share one process-wide Session without a lock, and initialize() has to run first because it
// sets both the path and the flag send() tests.
struct Session {
    bool initialized = false;
    int initializeCount = 0;
    std::filesystem::path file;
};
Session& session() {
    static Session s;
    return s;
}

const char* statusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start: return "Start";
        case ProgressionStatus::Complete: return "Complete";
        case ProgressionStatus::Fail: return "Fail";
        case ProgressionStatus::Undefined: break;
    }
    return "Undefined";
}

// The log is kept to about a megabyte: a full file becomes the one old file (replacing the one
// before) and the events go on in a fresh one.
constexpr std::uintmax_t kLogCapBytes = 1u << 20;

// Runs before each write, so the last event may overshoot the cap: a file of 1048575 bytes still
// takes one more, one of 1048576 is moved. A file that doesn't exist yet sets `ec` and returns
// quietly. If the rename fails, events keep going to the full file and the next one tries again.
void rotateIfFull(const std::filesystem::path& file) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec || size < kLogCapBytes) return;
    std::filesystem::path old = file;
    old += ".1";
    std::filesystem::rename(file, old, ec);
    if (ec) engine::Console::error("Analytics: couldn't move the full " + file.string() + " aside: " + ec.message());
}

void send(nlohmann::json event) {
    Session& s = session();
    if (!s.initialized) {
        engine::Console::warning("Analytics: event sent before the SDK was initialised was dropped");
        return;
    }
    rotateIfFull(s.file);
    event["time"] = std::chrono::duration_cast<std::chrono::seconds>(
                        std::chrono::system_clock::now().time_since_epoch()).count();
    std::ofstream out(s.file, std::ios::app | std::ios::binary);
    // The replace handler swaps invalid UTF-8 for U+FFFD, where the default would throw. Newlines
    // inside strings are escaped, so an event stays on one line.
    out << event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    // Pushes buffered bytes out now, so the check below sees a failed write as well as a failed
    // open.
    out.flush();
    if (!out) engine::Console::error("Analytics: couldn't write " + s.file.string());
}

}  // namespace

void Analytics::initialize() {
    Session& s = session();
    s.file = engine::Engine::current().dataFolder() / "analytics.jsonl";
    s.initialized = true;
    ++s.initializeCount;
}

bool Analytics::isInitialized() { return session().initialized; }
int Analytics::initializeCount() { return session().initializeCount; }
const std::filesystem::path& Analytics::eventsFile() { return session().file; }

void Analytics::requestTrackingAuthorization(TrackingAuthorizationListener& listener) {
    // Answers before returning, so the listener must be ready when it is passed in.
    listener.GameAnalyticsATTListenerNotDetermined();
}

void Analytics::addProgressionEvent(ProgressionStatus status, const std::string& progression01,
                                    const std::string& progression02) {
    send({{"category", "progression"},
          {"status", statusName(status)},
          {"progression01", progression01},
          {"progression02", progression02}});
}

void Analytics::addDesignEvent(const std::string& eventId, float value) {
    // The float is widened to double: 0.1f is logged as 0.10000000149011612, and NaN or infinity
    // as null.
    send({{"category", "design"}, {"eventId", eventId}, {"value", value}});
}

}  // namespace sdk
