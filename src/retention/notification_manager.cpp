// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/retention/notification_manager.h"

#include <chrono>
#include <exception>

#include "engine/engine.h"
#include "engine/platform/console.h"

namespace skyway {

namespace {

// Schedules local notifications through one manager object that outlives scene changes. Its start
// registers the channels and then cancels everything pending, so whatever is to survive must be
// scheduled after that. The daily caller and the scene-placed notifications reach it through the
// static instance pointer, compute a delivery time from the wall clock and hand it to
// SendNotification, where every request becomes a package notification. Both persistent components
// use the same scheme: the first one to awake claims the pointer, and later copies destroy their
// own object.
engine::SystemTime now() { return engine::Engine::current().wallClock().now(); }

engine::SystemTime secondsFromNow(double seconds) {
    // The explicit cast lets a fractional delay such as 0.5 s be added to a clock with its own
    // tick length.
    return now() + std::chrono::duration_cast<engine::SystemTime::duration>(std::chrono::duration<double>(seconds));
}

// All three channels share the behaviour set here and differ only in id, name and description.
sdk::NotificationChannel channel(const char* id, const char* name, const char* description) {
    sdk::NotificationChannel c;
    c.id = id;
    c.name = name;
    c.description = description;
    c.style = sdk::NotificationChannel::Style::Popup;
    c.showsBadge = true;
    c.showsLights = false;
    c.vibrates = true;
    c.vibrationPattern = {0, 400, 200, 400};
    c.highPriority = false;
    c.privacy = sdk::NotificationChannel::Privacy::Public;
    return c;
}

}  // namespace

// ---- NotificationManager ----

void NotificationManager::awake() {
    if (!manager) manager = gameObject().getComponent<sdk::NotificationsManager>();
    if (!instance) {
        instance = this;
        gameObject().world().keepAcrossScenes(gameObject());
    } else if (instance != this) {
        // Destroys the whole object, including the other components on it, and leaves the first
        // manager in charge.
        gameObject().world().destroy(&gameObject());
    }
}

void NotificationManager::onDestroy() {
    // A discarded copy also gets here, so only the owner may clear the pointer; otherwise the
    // copy's end would cut everyone off from the live manager.
    if (instance == this) instance = nullptr;
}

void NotificationManager::start() {
    if (instance != this) return;  // a newcomer on its way out
    if (!manager) {
        engine::Console::error("NotificationManager: no notifications package on its object");
        return;
    }
    manager->Initialize({channel(ChannelId, "Game Alerts", "Game notifications"),
                         channel(NewsChannelId, "News", "News and Events"),
                         channel(ReminderChannelId, "Reminders", "Reminder notifications")});
    // Clears the reminders of earlier launches, so their delays count from the latest one and a
    // player who came back is not told they were away.
    if (manager->Initialized()) manager->CancelAllNotifications();
}

bool NotificationManager::initialized() const { return manager && manager->Initialized(); }

void NotificationManager::SendNotification(const std::string& title, const std::string& body,
                                           engine::SystemTime deliveryTime, int uniqueId,
                                           std::optional<int> badgeNumber, bool reschedule,
                                           const std::string& channelId, const std::string& smallIcon,
                                           const std::string& largeIcon) {
    // Without a manager, or when the package hands out no notification, the request is dropped
    // silently; callers get no result to test.
    if (!manager) return;
    std::optional<sdk::Notification> notification = manager->CreateNotification();
    if (!notification) return;
    notification->title = title;
    notification->body = body;
    notification->group = channelId.empty() ? ChannelId : channelId;
    notification->deliveryTime = deliveryTime;
    notification->smallIcon = smallIcon;
    notification->largeIcon = largeIcon;
    notification->id = uniqueId;
    // Written only when given, so that otherwise the value the package created the notification
    // with stays.
    if (badgeNumber) notification->badgeNumber = *badgeNumber;
    // Repeating is a property of the scheduled entry, not of the request, so it can be set only
    // once scheduling has returned one.
    if (auto pending = manager->ScheduleNotification(*notification)) pending->setReschedule(reschedule);
}

// The delay counts from the moment of the call, and the reminder channel and retention icons are
// fixed here, so callers choose only the text, delay and id.
void NotificationManager::RetentionReminderTest(double seconds, const std::string& _title, const std::string& _body,
                                                int unique_id) {
    SendNotification(_title, _body, secondsFromNow(seconds), unique_id, std::nullopt, false, ReminderChannelId,
                     retentionIconName, retentionLargeIconName);
}

void NotificationManager::ShortNote(int unique_id) {
    SendNotification("Thanks for playing!", "Hope you had fun!", secondsFromNow(shortDelay), unique_id, std::nullopt,
                     false, ChannelId, smallIconName, largeIconName);
}

void NotificationManager::LongNote(int unique_id) {
    SendNotification("Play again soon!", "We miss you!", secondsFromNow(longDelay), unique_id, std::nullopt, false,
                     ChannelId, smallIconName, largeIconName);
}

void NotificationManager::EventAlarmTest(int minutesOnTheHour, int unique_id) {
    SendNotification("Event is Starting!", "It's " + std::to_string(minutesOnTheHour) + " minutes after the hour",
                     GetNextEvent(minutesOnTheHour), unique_id, std::nullopt, false, ChannelId, eventIconName,
                     eventLargeIconName);
}

engine::SystemTime NotificationManager::GetNextEvent(int minutesOnTheHour) const {
    const engine::LocalTime local = engine::toLocal(now());
    return engine::fromLocal(local.year, local.month, local.day, local.hour, minutesOnTheHour, 0);
}

// ---- DailyRetentionCaller ----

void DailyRetentionCaller::awake() {
    if (!instance) {
        instance = this;
        gameObject().world().keepAcrossScenes(gameObject());
    } else if (instance != this) {
        gameObject().world().destroy(&gameObject());
    }
}

void DailyRetentionCaller::onDestroy() {
    if (instance == this) instance = nullptr;
}

void DailyRetentionCaller::start() {
    NotificationManager* notifications = NotificationManager::Instance();
    // There is no second attempt: if this runs before the manager has initialized the package, no
    // reminders are scheduled by this component. The instance test stops a copy on its way out
    // from scheduling them again.
    if (instance != this || !notifications || !notifications->initialized()) return;
    // The delay and the wording are independent, so change them together. The text is rounded:
    // 82800 s is 23 hours but reads "1 day", and 600000 s is 6 days 22 h 40 min but reads "7 day".
    struct Reminder {
        int id;
        double seconds;
        int number;
        const char* unit;
    };
    static constexpr Reminder kReminders[] = {
        {2, 7200, 2, " hours"},
        {3, 43200, 12, " hours"},
        {4, 82800, 1, " day"},
        {5, 600000, 7, " day"},
    };
    // The try block surrounds the whole loop, so an exception from one reminder also skips those
    // after it; it is logged and goes no further.
    try {
        for (const Reminder& r : kReminders)
            notifications->RetentionReminderTest(r.seconds, "We miss you!",
                                                 "You've been away for " + std::to_string(r.number) + r.unit, r.id);
    } catch (const std::exception& e) {
        engine::Console::error(std::string("DailyRetentionCaller: ") + e.what());
    }
}

// ---- NotificationInstance ----

void NotificationInstance::start() {
    // Replaces whatever channel id was configured. The names do not map one to one: the daily
    // reward type uses the game channel, and the default type uses the news channel.
    switch (notificationChannel_Type) {
        case NotificationChannel_type::DailyRewardChannel: _channelId = NotificationManager::ChannelId; break;
        case NotificationChannel_type::ReminderToOpenGameChannel:
            _channelId = NotificationManager::ReminderChannelId;
            break;
        case NotificationChannel_type::DefaultChannel: _channelId = NotificationManager::NewsChannelId; break;
    }
    const glm::vec3 t = timeInHoursAndMinutesAndSeconds;
    if (timeToTriggerType == TimeToTriggerType::AdditiveTime) {
        // Each part is widened to double before multiplying, and the parts need not stay below 60:
        // (1, 30, 15) gives 3600 + 1800 + 15 = 5415 s, and (0, 90, 0) gives 5400 s.
        notificationTimeToSend = secondsFromNow(double(t.x) * 3600 + double(t.y) * 60 + double(t.z));
    } else {
        const engine::SystemTime moment = now();
        const engine::LocalTime local = engine::toLocal(moment);
        const int hour = static_cast<int>(t.x), minute = static_cast<int>(t.y), second = static_cast<int>(t.z);
        // Compares hour, then minute, then second, each only when the larger units are equal. For
        // a target of 09:30:00, a local time of 09:30:01 is past and moves it to tomorrow, while
        // exactly 09:30:00 still counts as today.
        const bool past = local.hour > hour || (local.hour == hour && local.minute > minute) ||
                          (local.hour == hour && local.minute == minute && local.second > second);
        // Raising the day field instead of adding 24 hours keeps the wall-clock time when the
        // clocks change overnight. On the last day of a month this passes a day beyond its end,
        // such as 32, which fromLocal has to carry over.
        notificationTimeToSend = engine::fromLocal(local.year, local.month, local.day + (past ? 1 : 0), hour, minute, second);
    }
    NotificationManager* notifications = NotificationManager::Instance();
    // The send time and channel id are already stored by now, so they are set even when nothing
    // gets scheduled.
    if (!notifications) {
        engine::Console::warning("NotificationInstance \"" + notificationTitle + "\": no notification manager is running");
        return;
    }
    notifications->SendNotification(notificationTitle, notificationSubtitleText, notificationTimeToSend, uniqueId,
                                    std::nullopt, doRepeat, _channelId, NotificationManager::smallIconName,
                                    NotificationManager::largeIconName);
}

}  // namespace skyway
