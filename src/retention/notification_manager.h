// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// Local notifications that bring the player back: the persistent owner of the three notification
// channels (registered at every launch, which also cancels whatever earlier runs left pending), the
// four "we miss you" reminders scheduled at every launch, and scene-placed notifications that fire
// after a delay or at the next occurrence of a time of day. Main thread only.
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/platform/wall_clock.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "sdk/notifications/notifications.h"

namespace skyway {

class NotificationManager : public engine::Component {
public:
    static inline NotificationManager* instance = nullptr;
    static NotificationManager* Instance() { return instance; }

    static constexpr const char* ChannelId = "game_channel0";
    static constexpr const char* NewsChannelId = "news_channel2";
    static constexpr const char* ReminderChannelId = "reminder_channel1";

    // The package's manager; taken from this object when not set.
    engine::Ref<sdk::NotificationsManager> manager;
    // Icons of game-channel notifications (names of pictures packaged for the notification system).
    static inline std::string smallIconName = "icon_0";
    static inline std::string largeIconName = "icon_1";
    double shortDelay = 10;  // seconds
    double longDelay = 60;   // seconds
    std::string retentionIconName = "icon_0";
    std::string retentionLargeIconName = "icon_1";
    std::string eventIconName = "alarm";
    std::string eventLargeIconName = "icon_1";

    // Whether the package is ready to schedule.
    bool initialized() const;

    // Schedules one notification at `deliveryTime`; an empty `channelId` means the game channel.
    void SendNotification(const std::string& title, const std::string& body, engine::SystemTime deliveryTime,
                          int uniqueId, std::optional<int> badgeNumber, bool reschedule, const std::string& channelId,
                          const std::string& smallIcon, const std::string& largeIcon);
    void RetentionReminderTest(double seconds, const std::string& _title, const std::string& _body, int unique_id);
    void ShortNote(int unique_id);
    void LongNote(int unique_id);
    void EventAlarmTest(int minutesOnTheHour, int unique_id);
    // Today, at the current hour, at minute `minutesOnTheHour`, second 0 (local time).
    engine::SystemTime GetNextEvent(int minutesOnTheHour) const;

    const char* typeName() const override { return "NotificationManager"; }

protected:
    void awake() override;
    void start() override;
    void onDestroy() override;
};

// The four reminders of every launch: 2 hours, 12 hours, 23 hours and about 7 days from now.
class DailyRetentionCaller : public engine::Component {
public:
    static inline DailyRetentionCaller* instance = nullptr;

    const char* typeName() const override { return "DailyRetentionCaller"; }

protected:
    void awake() override;
    void start() override;
    void onDestroy() override;
};

enum class TimeToTriggerType { AdditiveTime = 0, FixTime = 1 };
enum class NotificationChannel_type { DailyRewardChannel = 0, ReminderToOpenGameChannel = 1, DefaultChannel = 2 };

// One configured notification, scheduled each time its scene starts.
class NotificationInstance : public engine::Component {
public:
    std::string notificationTitle;
    std::string notificationSubtitleText;
    int uniqueId = 0;
    glm::vec3 timeInHoursAndMinutesAndSeconds{0};  // hours, minutes, seconds
    TimeToTriggerType timeToTriggerType = TimeToTriggerType::AdditiveTime;
    NotificationChannel_type notificationChannel_Type = NotificationChannel_type::DefaultChannel;
    bool doRepeat = false;
    std::string _channelId;
    engine::SystemTime notificationTimeToSend{};

    const char* typeName() const override { return "NotificationInstance"; }

protected:
    void start() override;
};

}  // namespace skyway
