// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// A headless game whose calendar clock stands still at a chosen local moment (Central European
// time) until a test moves it, with the notification services of a launch and a recorder in place of
// the desktop's notification service.
#include <chrono>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sdk/notifications/notifications.h"
#include "src/retention/notification_manager.h"
#include "tests/support/test_game.h"
#include "tests/support/time_zone.h"

// Calendar moments print as their round-trip text in test failures.
namespace std::chrono {
inline void PrintTo(const engine::SystemTime& moment, std::ostream* out) { *out << engine::formatRoundTrip(moment); }
}  // namespace std::chrono

namespace skyway::test {

// Every retention test runs in Central European time (so that summer time can be crossed), also
// while its tables of local moments are built.
struct RetentionTest : ::testing::Test {
    TimeZone zone{kCentralEurope};
};

// What the desktop's notification service was asked to show.
class RecordingNotifier : public sdk::DesktopNotifier {
public:
    struct Shown {
        std::string title, body;
        std::filesystem::path icon;
    };
    std::shared_ptr<std::vector<Shown>> shown = std::make_shared<std::vector<Shown>>();
    bool answers = true;

    bool show(const sdk::Notification& n, const std::filesystem::path& icon, std::string& error) override {
        if (!answers) {
            error = "no notification service";
            return false;
        }
        shown->push_back({n.title, n.body, icon});
        return true;
    }
};

// A local moment of Central European time.
inline engine::SystemTime local(int y, int mo, int d, int h, int mi, int s) {
    return engine::fromLocal(y, mo, d, h, mi, s);
}

struct CalendarGame {
    TimeZone zone{kCentralEurope};
    HeadlessGame game;

    explicit CalendarGame(engine::SystemTime at, HeadlessOptions options = {}) : game(options) {
        game.engine().wallClock().pin(at);
    }
    engine::WallClock& clock() { return game.engine().wallClock(); }
    engine::SystemTime now() { return clock().now(); }
};

// The notification services of a launch, as the boot scene makes them: the package's manager and
// the game's on one object, the retention caller after them.
struct LaunchedServices {
    sdk::NotificationsManager* package = nullptr;
    NotificationManager* manager = nullptr;
    std::shared_ptr<std::vector<RecordingNotifier::Shown>> shown;
};

enum class DesktopService { Answers, Silent, Real };

inline LaunchedServices launchNotifications(HeadlessGame& game, DesktopService service = DesktopService::Answers) {
    LaunchedServices s;
    auto* object = game.world().createObject("NotificationManager");
    s.package = object->addComponent<sdk::NotificationsManager>();
    if (service != DesktopService::Real) {
        auto notifier = std::make_unique<RecordingNotifier>();
        notifier->answers = service == DesktopService::Answers;
        s.shown = notifier->shown;
        s.package->setDesktopNotifier(std::move(notifier));
    }
    s.manager = object->addComponent<NotificationManager>();
    game.world().createObject("DailyRetentionCaller")->addComponent<DailyRetentionCaller>();
    game.frames(1);
    return s;
}

}  // namespace skyway::test
