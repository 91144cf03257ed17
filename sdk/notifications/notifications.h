// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// Stand-in for the mobile local-notifications package a phone build links: channels, notifications
// scheduled for a moment on the device's calendar clock, and cancelling them. Nothing goes over the
// network.
//
// On the desktop the pending notifications are kept in "notifications.json" in the game's data
// folder (replaced atomically on every change, so `skyway notifications` can list them and a later
// run finds them); a damaged file is reported on the console and read as no notifications. While the
// game runs, a notification that falls due is shown through the desktop's notification service
// (libnotify; when no service answers, one console line says so and the game goes on) and as a
// toast at the top of the game's screen. When the game is not running nothing is delivered; a phone
// delivers them whether the game runs or not.
//
// How each operation maps onto Android (the phone build's package does this through the Android
// SDK; API level 26 and later):
// - Initialize(channels): for each channel, a android.app.NotificationChannel(id, name, importance)
//   with setDescription; Style::Popup is IMPORTANCE_HIGH's heads-up look only when highPriority is
//   set, otherwise IMPORTANCE_DEFAULT; setShowBadge(showsBadge), enableLights(showsLights),
//   enableVibration(vibrates) with setVibrationPattern(long[] of the pattern), and
//   setLockscreenVisibility(VISIBILITY_PUBLIC / PRIVATE / SECRET); registered with
//   NotificationManager.createNotificationChannel. On Android 13 and later it also asks for the
//   POST_NOTIFICATIONS permission. Initialized() is true once the channels are registered.
// - CancelAllNotifications(): NotificationManager.cancelAll() for those on show, and
//   AlarmManager.cancel(PendingIntent) for every alarm the package set, with its own list of them
//   (kept in the app's private storage) emptied.
// - CreateNotification(): an empty record of the package's own; nothing reaches Android yet.
// - Notification fields: title → NotificationCompat.Builder.setContentTitle, body → setContentText,
//   group → the channel id given to the builder (and setGroup), deliveryTime → the alarm's trigger
//   time, smallIcon → setSmallIcon(the drawable resource of that name), largeIcon →
//   setLargeIcon(the bitmap of that name), id → the id passed to NotificationManager.notify,
//   badgeNumber → setNumber.
// - ScheduleNotification(n): AlarmManager.setExactAndAllowWhileIdle(RTC_WAKEUP, deliveryTime,
//   PendingIntent to the package's BroadcastReceiver), which builds and posts the notification when
//   the alarm fires; the pending list is stored so a BOOT_COMPLETED receiver can set the alarms
//   again after a restart.
// - PendingNotification::setReschedule(true): when the alarm fires, the receiver sets it again for
//   the same time on the next day (a daily repeat); false: it fires once.
//
// Main thread only.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/wall_clock.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "sdk/notifications/pending_file.h"

namespace engine {
class Text;
class Image;
}

namespace sdk {

class NotificationsManager;

// A scheduled notification, as the package returned it. Valid while the manager lives; once the
// notification has been delivered or cancelled it refers to nothing and changes nothing.
class PendingNotification {
public:
    bool valid() const;
    const Notification* notification() const;
    bool reschedule() const;
    // Whether it is scheduled again for the next day after it has been delivered.
    void setReschedule(bool reschedule);

private:
    friend class NotificationsManager;
    PendingNotification(NotificationsManager* manager, std::uint64_t serial) : manager_(manager), serial_(serial) {}
    NotificationsManager* manager_;
    std::uint64_t serial_;
};

// What the desktop's notification service is asked to show; tests put a recorder in its place.
class DesktopNotifier {
public:
    virtual ~DesktopNotifier() = default;
    // False when the service could not show it (the reason in `error`).
    virtual bool show(const Notification& notification, const std::filesystem::path& icon, std::string& error) = 0;
};
// The freedesktop notification service through libnotify; null where the build has none (a phone).
std::unique_ptr<DesktopNotifier> makeLibnotifyNotifier();

// The package's manager component. It keeps its object across scene changes.
class NotificationsManager : public engine::Component {
public:
    static constexpr const char* kFileName = "notifications.json";
    static constexpr size_t kMaxPending = kMaxPendingNotifications;

    // Registers the channels; true (and Initialized()) when every channel has an id and a name and
    // no id repeats. Reads the notifications still pending from an earlier run.
    bool Initialize(std::vector<NotificationChannel> channels);
    bool Initialized() const { return initialized_; }
    // Removes every pending notification and the toast on show.
    void CancelAllNotifications();
    // A new empty notification; none (with a console error) before initialisation.
    std::optional<Notification> CreateNotification();
    // Schedules a notification on its channel; none (with a console error) before initialisation,
    // for a channel that was not registered, or when kMaxPending are pending already.
    std::optional<PendingNotification> ScheduleNotification(const Notification& notification);

    // What is pending, soonest first.
    using Entry = PendingEntry;
    std::vector<const Entry*> pending() const;
    const std::vector<NotificationChannel>& channels() const { return channels_; }
    // The toast's text while one is on show ("" otherwise).
    std::string toastText() const;

    // The service that shows due notifications on the desktop; null for the game's own toast only.
    void setDesktopNotifier(std::unique_ptr<DesktopNotifier> notifier) { notifier_ = std::move(notifier); }
    // Seconds a toast stays on show (real time).
    double toastSeconds = 4;

    // The pending notifications of a data folder's file, soonest first; nullopt (with the reason in
    // `error`) when the file is damaged. A missing file is no notifications.
    static std::optional<std::vector<Entry>> readFile(const std::filesystem::path& file, std::string& error);
    // The same, from the file's text.
    static std::optional<std::vector<Entry>> parse(std::string_view text, std::string& error);

    const char* typeName() const override { return "NotificationsManager"; }

protected:
    void awake() override;
    void update() override;
    void lateUpdate() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class PendingNotification;
    Entry* find(std::uint64_t serial);
    const Entry* find(std::uint64_t serial) const;
    std::filesystem::path file() const;
    // The file is brought up to date once at the end of a frame that changed what is pending (a
    // launch that cancels and schedules five writes it once), and when the manager goes away.
    void save() { unsaved_ = true; }
    void writeIfChanged();
    void deliver(const Entry& entry);
    void showToast(const Notification& notification);
    void hideToast();

    bool initialized_ = false;
    bool unsaved_ = false;
    std::vector<NotificationChannel> channels_;
    std::list<Entry> entries_;
    std::uint64_t nextSerial_ = 1;
    std::unique_ptr<DesktopNotifier> notifier_;
    bool notifierFailed_ = false;
    // The toast: a canvas of its own, drawn over every scene's.
    engine::Ref<engine::GameObject> toast_;
    engine::Ref<engine::Text> toastTitle_;
    engine::Ref<engine::Text> toastBody_;
    engine::Ref<engine::Image> toastIcon_;
    double toastLeft_ = 0;
};

}  // namespace sdk
