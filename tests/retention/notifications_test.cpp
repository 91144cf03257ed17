// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// Local notifications: the channels and the four reminders of a launch, launches that replace
// rather than pile up, scene-placed notifications, delivery while the game runs, and the pending
// file on disk (listed by `skyway notifications`, damaged ones read as empty).
#include <algorithm>
#include <fstream>

#include "engine/platform/console.h"
#include "engine/ui/widgets.h"
#include "tests/retention/retention_fixture.h"

using namespace skyway;
using namespace skyway::test;
using namespace std::chrono;

namespace {

// The entries are pointed to, not copied, so the tests take a new list after steps that cancel,
// schedule or deliver.
std::vector<const sdk::NotificationsManager::Entry*> pending(LaunchedServices& s) { return s.package->pending(); }

// Binary mode writes the text byte for byte, and the temporary stream closes at the end of the
// statement, so the file is complete before a caller reads it.
void writeText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// The launch time has odd minutes and seconds on purpose of the check: each reminder must be timed
// from the exact second of the launch, so 14:07:09 plus 7200 seconds has to give 16:07:09.
TEST_F(RetentionTest, ALaunchRegistersTheThreeChannelsAndSchedulesTheFourReminders) {
    const auto launch = local(2024, 3, 5, 14, 7, 9);
    CalendarGame g(launch);
    LaunchedServices s = launchNotifications(g.game);
    ASSERT_TRUE(s.manager->initialized());

    const auto& channels = s.package->channels();
    // The loop below indexes three channels, so a different count must end the test here. They are
    // compared by position, and the expected order follows the ids alphabetically, not the digits
    // at their ends.
    ASSERT_EQ(channels.size(), 3u);
    const std::pair<const char*, const char*> expected[] = {
        {"game_channel0", "Game Alerts"}, {"news_channel2", "News"}, {"reminder_channel1", "Reminders"}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(channels[i].id, expected[i].first);
        EXPECT_EQ(channels[i].name, expected[i].second);
        EXPECT_EQ(channels[i].vibrationPattern, (std::vector<int>{0, 400, 200, 400}));
        EXPECT_EQ(channels[i].style, sdk::NotificationChannel::Style::Popup);
        EXPECT_TRUE(channels[i].showsBadge);
        EXPECT_FALSE(channels[i].showsLights);
        EXPECT_FALSE(channels[i].highPriority);
        EXPECT_EQ(channels[i].privacy, sdk::NotificationChannel::Privacy::Public);
    }
    EXPECT_EQ(channels[1].description, "News and Events");

    // One expected reminder: its id, its delay counted from the launch, and its exact body text.
    struct Reminder {
        int id;
        seconds after;
        const char* body;
    };
    // The delays are not always the round spans named in the texts: 82800 seconds is 23 hours, and
    // 600000 seconds is 6 days, 22 hours and 40 minutes. The bodies are compared literally, so a
    // change of wording in the game has to be made here too.
    const Reminder reminders[] = {
        {2, seconds(7200), "You've been away for 2 hours"},
        {3, seconds(43200), "You've been away for 12 hours"},
        {4, seconds(82800), "You've been away for 1 day"},
        {5, seconds(600000), "You've been away for 7 day"},
    };
    const auto list = pending(s);
    ASSERT_EQ(list.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        const sdk::Notification& n = list[i]->notification;
        // Adds the body to any failure message, which tells which of the four reminders is wrong.
        SCOPED_TRACE(n.body);
        EXPECT_EQ(n.id, reminders[i].id);
        EXPECT_EQ(n.deliveryTime, launch + reminders[i].after);
        EXPECT_EQ(n.title, "We miss you!");
        EXPECT_EQ(n.body, reminders[i].body);
        EXPECT_EQ(n.group, "reminder_channel1");
        EXPECT_EQ(n.smallIcon, "icon_0");
        EXPECT_EQ(n.largeIcon, "icon_1");
        EXPECT_FALSE(n.badgeNumber);
        // The reminders go out once. It is the next launch that renews them, not a repeat flag.
        EXPECT_FALSE(list[i]->reschedule);
    }

    // The list a developer reads from the command line, from the file the launch left.
    std::string output;
    // The game is still open here, so this also needs the launch to have written the file already,
    // without waiting for shutdown.
    ASSERT_EQ(runSkyway("notifications --data-dir " + g.game.dataFolder().string(), output), 0) << output;
    EXPECT_NE(output.find("4 notifications pending"), std::string::npos) << output;
    // The command prints the delivery in local time, then channel, id, title and body. The two
    // spaces between the columns are part of what is matched.
    EXPECT_NE(output.find("2024-03-05 16:07:09  reminder_channel1  #2  We miss you! | You've been away for 2 hours"),
              std::string::npos)
        << output;
    // 14:07:09 on 5 March plus 600000 seconds: six days lead to 11 March, and the remaining
    // 22:40:00 to 12:47:09 on the 12th.
    EXPECT_NE(output.find("2024-03-12 12:47:09  reminder_channel1  #5  We miss you! | You've been away for 7 day"),
              std::string::npos)
        << output;
}

// Both runs share one data folder, so the second finds the pending file of the first. The folder
// is declared before either game and therefore outlives them both.
TEST_F(RetentionTest, ASecondLaunchCancelsAndReschedulesInsteadOfPilingUp) {
    TempFolder folder;
    const auto first = local(2024, 3, 5, 14, 0, 0);
    {
        // The inner block destroys the first game before the second one starts, which puts a real
        // shutdown between the two launches.
        CalendarGame g(first, {.dataFolder = folder.path()});
        LaunchedServices s = launchNotifications(g.game);
        s.manager->LongNote(10);  // something else pending when the game ends
        // Four reminders and the long note. Without this check, the missing id 10 further down
        // could simply mean that the note was never scheduled.
        ASSERT_EQ(pending(s).size(), 5u);
    }
    const auto second = first + minutes(90);
    CalendarGame g(second, {.dataFolder = folder.path()});
    LaunchedServices s = launchNotifications(g.game);
    const auto list = pending(s);
    // Four, not eight or nine: the second launch clears what it finds before it adds its own
    // reminders.
    ASSERT_EQ(list.size(), 4u);
    for (const auto* e : list) EXPECT_NE(e->notification.id, 10) << "what the first run left is cancelled";
    // The second launch is at 15:30, so the first reminder must be due at 17:30. One kept from the
    // first run would still say 16:00.
    EXPECT_EQ(list[0]->notification.deliveryTime, second + hours(2)) << "timed from the second launch";
    EXPECT_EQ(list[3]->notification.deliveryTime, second + seconds(600000));

    // A scene that brings its own copies along: they go, and nothing is cancelled or added.
    auto* copy = g.game.world().createObject("NotificationManager");
    // The copy carries the package and the game's manager on one object, while the caller that
    // triggers the reminders sits on another, so both kinds of duplicate are covered.
    copy->addComponent<sdk::NotificationsManager>();
    copy->addComponent<NotificationManager>();
    g.game.world().createObject("DailyRetentionCaller")->addComponent<DailyRetentionCaller>();
    g.game.frames(2);
    // The manager that came first must stay the shared instance, since other code reaches it
    // through this pointer.
    EXPECT_EQ(NotificationManager::instance, s.manager);
    EXPECT_EQ(g.game.world().findAllOfType<NotificationManager>().size(), 1u);
    // A count of four rules out both a list emptied by the copies and a second set of reminders
    // added to it.
    EXPECT_EQ(pending(s).size(), 4u);
}

// Covers the two moments at which the list is written: the end of a frame in which it changed, and
// the end of the game. A note scheduled after the last frame depends on the second one alone.
TEST_F(RetentionTest, WhatIsPendingReachesTheFileByTheEndOfItsFrameAndAtShutdown) {
    TempFolder folder;
    const auto file = folder / "notifications.json";
    // Reads the ids from the file instead of asking the package, so that only what has really been
    // written counts.
    auto idsOnDisk = [&file] {
        std::string error;
        std::vector<int> ids;
        const auto entries = sdk::NotificationsManager::readFile(file, error);
        // ASSERT_TRUE needs a function that returns nothing, which this lambda is not. The loop is
        // guarded by hand instead, and a failed read gives an empty list along with the failure.
        EXPECT_TRUE(entries) << error;
        if (entries)
            for (const auto& e : *entries) ids.push_back(e.notification.id.value_or(-1));
        // Sorted, so the result does not depend on the order of the entries in the file.
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    {
        CalendarGame g(local(2024, 3, 5, 14, 0, 0), {.dataFolder = folder.path()});
        LaunchedServices s = launchNotifications(g.game);
        EXPECT_EQ(idsOnDisk().size(), 4u) << "the launch's reminders, written at the end of its first frame";
        s.manager->LongNote(10);
        s.manager->ShortNote(11);
        // One frame is enough for both notes: the four reminders plus ids 10 and 11 make six.
        g.game.frames(1);
        EXPECT_EQ(idsOnDisk().size(), 6u);
        // No frame follows, so id 12 can reach the file only while the game is being destroyed at
        // the end of this block.
        s.manager->LongNote(12);  // and the game ends before another frame
    }
    const auto ids = idsOnDisk();
    EXPECT_EQ(ids.size(), 7u);
    EXPECT_NE(std::find(ids.begin(), ids.end(), 12), ids.end()) << "scheduled just before shutdown";
}

// Two ways to lack a usable package: a manager with no package beside it, and a package that
// nobody initialised. Both must refuse quietly rather than fail.
TEST_F(RetentionTest, WithoutAnInitialisedPackageNothingIsScheduled) {
    CalendarGame g(local(2024, 3, 5, 14, 0, 0));
    // The game's manager on an object without the package.
    g.game.world().createObject("NotificationManager")->addComponent<NotificationManager>();
    // The caller would normally ask for the four reminders, so its presence shows that the request
    // is tolerated too.
    g.game.world().createObject("DailyRetentionCaller")->addComponent<DailyRetentionCaller>();
    g.game.frames(1);
    ASSERT_TRUE(NotificationManager::instance);
    EXPECT_FALSE(NotificationManager::instance->initialized());
    EXPECT_TRUE(g.game.console().contains("no notifications package"));
    NotificationManager::instance->ShortNote(9);  // does nothing, and does not crash

    // A package that was never initialised refuses to make notifications.
    auto* package = g.game.world().createObject("Package")->addComponent<sdk::NotificationsManager>();
    EXPECT_FALSE(package->CreateNotification());
    EXPECT_FALSE(package->ScheduleNotification({}));
    // The refused call must leave nothing behind in the list.
    EXPECT_TRUE(package->pending().empty());
}

// Each row starts a game at a given moment and places one notification in the scene. A fixed time
// means the next occurrence of that time of day, with the current second included; an additive
// time is a delay from now.
TEST_F(RetentionTest, SceneNotificationsFireAfterTheirDelayOrAtTheNextTimeOfDay) {
    // fires is the moment the notification works out for itself, and channelId is the id its
    // channel choice must turn into.
    struct Case {
        const char* name;
        engine::SystemTime startedAt;
        TimeToTriggerType type;
        glm::vec3 time;
        NotificationChannel_type channel;
        engine::SystemTime fires;
        const char* channelId;
    };
    using T = TimeToTriggerType;
    using C = NotificationChannel_type;
    // Around 20:00:00, a start at 19:59:59 or exactly on the second keeps the same day, and
    // 20:00:01 moves to the next. Fractions are dropped for a fixed time, so 9.9, 15.7 and 30.2
    // give 09:15:30, but they count in a delay, where 1.5 hours from 08:00 is 09:30. The parts of
    // a delay may exceed 59: 1 hour, 30 minutes and 90 seconds after 23:00 is 00:31:30.
    const Case cases[] = {
        {"a second before", local(2024, 3, 5, 19, 59, 59), T::FixTime, {20, 0, 0}, C::DailyRewardChannel,
         local(2024, 3, 5, 20, 0, 0), "game_channel0"},
        {"on the second", local(2024, 3, 5, 20, 0, 0), T::FixTime, {20, 0, 0}, C::DailyRewardChannel,
         local(2024, 3, 5, 20, 0, 0), "game_channel0"},
        {"a second after", local(2024, 3, 5, 20, 0, 1), T::FixTime, {20, 0, 0}, C::ReminderToOpenGameChannel,
         local(2024, 3, 6, 20, 0, 0), "reminder_channel1"},
        {"a later hour", local(2024, 3, 5, 21, 0, 0), T::FixTime, {20, 30, 0}, C::DefaultChannel,
         local(2024, 3, 6, 20, 30, 0), "news_channel2"},
        {"the last of a month", local(2024, 1, 31, 20, 30, 0), T::FixTime, {20, 0, 0}, C::DefaultChannel,
         local(2024, 2, 1, 20, 0, 0), "news_channel2"},
        {"the last of a year", local(2024, 12, 31, 23, 0, 0), T::FixTime, {20, 0, 0}, C::DefaultChannel,
         local(2025, 1, 1, 20, 0, 0), "news_channel2"},
        {"fractions are cut", local(2024, 3, 5, 8, 0, 0), T::FixTime, {9.9f, 15.7f, 30.2f}, C::DefaultChannel,
         local(2024, 3, 5, 9, 15, 30), "news_channel2"},
        {"an hour and a half", local(2024, 3, 5, 8, 0, 0), T::AdditiveTime, {1.5f, 0, 0}, C::DefaultChannel,
         local(2024, 3, 5, 9, 30, 0), "news_channel2"},
        {"every part adds", local(2024, 3, 5, 23, 0, 0), T::AdditiveTime, {1, 30, 90}, C::DefaultChannel,
         local(2024, 3, 6, 0, 31, 30), "news_channel2"},
        // 31 March has no 02:00-03:00: a delay counts real hours.
        {"through summer time", local(2024, 3, 31, 1, 30, 0), T::AdditiveTime, {1, 0, 0}, C::DefaultChannel,
         local(2024, 3, 31, 3, 30, 0), "news_channel2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CalendarGame g(c.startedAt);
        LaunchedServices s = launchNotifications(g.game);
        auto* instance = g.game.world().createObject("Reminder")->addComponent<NotificationInstance>();
        instance->notificationTitle = "Daily reward";
        instance->notificationSubtitleText = "Your reward is waiting";
        // Outside the ids 2 to 5 of the launch's reminders, so the entry can be told apart from
        // them below.
        instance->uniqueId = 40;
        instance->timeToTriggerType = c.type;
        instance->timeInHoursAndMinutesAndSeconds = c.time;
        instance->notificationChannel_Type = c.channel;
        instance->doRepeat = true;
        // The fields must all be set before this frame, in which the component reads them and
        // schedules itself.
        g.game.frames(1);
        EXPECT_EQ(instance->notificationTimeToSend, c.fires)
            << engine::formatRoundTrip(instance->notificationTimeToSend);
        EXPECT_EQ(instance->_channelId, c.channelId);
        const sdk::NotificationsManager::Entry* sent = nullptr;
        // The launch's own reminders are pending as well, so the entry is looked up by id rather
        // than by position.
        for (const auto* e : pending(s))
            if (e->notification.id == 40) sent = e;
        ASSERT_TRUE(sent);
        // One due at once is delivered in the next frame and, repeating, waits for the next day.
        EXPECT_EQ(sent->notification.deliveryTime, c.fires > c.startedAt ? c.fires : c.fires + hours(24));
        EXPECT_EQ(sent->notification.group, c.channelId);
        EXPECT_EQ(sent->notification.body, "Your reward is waiting");
        EXPECT_TRUE(sent->reschedule) << "doRepeat is the reschedule flag";
    }

    // A channel choice outside the three keeps the configured id.
    CalendarGame g(local(2024, 3, 5, 8, 0, 0));
    LaunchedServices s = launchNotifications(g.game);
    auto* odd = g.game.world().createObject("Odd")->addComponent<NotificationInstance>();
    // The cast makes a value that none of the enumerators used above has, such as a scene file
    // could hold.
    odd->notificationChannel_Type = static_cast<NotificationChannel_type>(7);
    odd->_channelId = "reminder_channel1";
    odd->uniqueId = 41;
    g.game.frames(1);
    EXPECT_EQ(odd->_channelId, "reminder_channel1");
    EXPECT_EQ(pending(s).front()->notification.group, "reminder_channel1");
}

// The start at 14:37:12 lies between the two event minutes tried here: 45 is still ahead in that
// hour and 15 is already past. The seconds must drop to zero in both results.
TEST_F(RetentionTest, TheManagersOwnNotesAndEventAlarm) {
    const auto at = local(2024, 3, 5, 14, 37, 12);
    CalendarGame g(at);
    LaunchedServices s = launchNotifications(g.game);
    // Clears the launch's four reminders, so that positions 0 to 2 below are the three notes made
    // here.
    s.package->CancelAllNotifications();
    // The argument is the id of the note, not its delay. The delays are fixed: 10 seconds for the
    // short note and 60 for the long one.
    s.manager->ShortNote(10);
    s.manager->LongNote(11);
    s.manager->EventAlarmTest(45, 12);
    EXPECT_EQ(s.manager->GetNextEvent(15), local(2024, 3, 5, 14, 15, 0)) << "the current hour, even when past";
    const auto list = pending(s);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->notification.title, "Thanks for playing!");
    EXPECT_EQ(list[0]->notification.body, "Hope you had fun!");
    EXPECT_EQ(list[0]->notification.deliveryTime, at + seconds(10));
    EXPECT_EQ(list[0]->notification.group, "game_channel0");
    EXPECT_EQ(list[1]->notification.title, "Play again soon!");
    EXPECT_EQ(list[1]->notification.body, "We miss you!");
    EXPECT_EQ(list[1]->notification.deliveryTime, at + seconds(60));
    EXPECT_EQ(list[2]->notification.title, "Event is Starting!");
    EXPECT_EQ(list[2]->notification.body, "It's 45 minutes after the hour");
    EXPECT_EQ(list[2]->notification.deliveryTime, local(2024, 3, 5, 14, 45, 0));
    EXPECT_EQ(list[2]->notification.smallIcon, "alarm");
}

// Follows two notifications by moving the clock by hand: a repeating one due at 14:00:05 and a
// single one due at 14:00:10. They fall due in separate frames, so the effects of each can be
// checked alone.
TEST_F(RetentionTest, ADueNotificationShowsOnTheDesktopAndAsAToastWhileTheGameRuns) {
    const auto at = local(2024, 3, 5, 14, 0, 0);
    CalendarGame g(at);
    LaunchedServices s = launchNotifications(g.game);
    s.package->CancelAllNotifications();
    s.manager->ShortNote(10);
    s.manager->SendNotification("Daily", "Come back tomorrow", at + seconds(5), 20, std::nullopt, true,
                                "game_channel0", "icon_0", "icon_1");
    g.game.frames(3);
    EXPECT_TRUE(s.shown->empty()) << "nothing is due yet";

    // To 14:00:06, past the first notification and still four seconds short of the second.
    g.clock().advance(seconds(6));
    g.game.frames(1);
    ASSERT_EQ(s.shown->size(), 1u);
    EXPECT_EQ(s.shown->at(0).title, "Daily");
    EXPECT_EQ(s.shown->at(0).icon.filename(), "icon_1.png") << "the packaged picture of the large icon";
    EXPECT_EQ(s.package->toastText(), "Daily\nCome back tomorrow");
    auto* toast = g.game.world().findByPath("NotificationToast/Card/Title");
    ASSERT_TRUE(toast);
    EXPECT_TRUE(toast->activeInHierarchy());
    // The repeating one comes back the next day, the other is still to come.
    auto list = pending(s);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->notification.id, 10);
    // The next delivery is counted from the planned 14:00:05, not from 14:00:06 when it was shown,
    // so a late frame does not shift the daily time.
    EXPECT_EQ(list[1]->notification.deliveryTime, at + seconds(5) + hours(24));

    // To 14:00:11, which makes the single note due. Its toast replaces the earlier text, while the
    // list of desktop notifications keeps growing.
    g.clock().advance(seconds(5));
    g.game.frames(1);
    ASSERT_EQ(s.shown->size(), 2u);
    EXPECT_EQ(s.package->toastText(), "Thanks for playing!\nHope you had fun!");
    // The single note leaves the list once delivered, and only the repeating one remains.
    EXPECT_EQ(pending(s).size(), 1u);
    // A tenth of a second more than the toast's own duration, so the check does not sit on the
    // exact moment it closes.
    g.game.seconds(s.package->toastSeconds + 0.1);
    EXPECT_EQ(s.package->toastText(), "") << "the toast goes by itself";

    // What was delivered is gone from the file too.
    std::string error;
    const auto file = sdk::NotificationsManager::readFile(g.game.dataFolder() / "notifications.json", error);
    ASSERT_TRUE(file) << error;
    ASSERT_EQ(file->size(), 1u);
    EXPECT_EQ(file->front().notification.id, 20);
    EXPECT_TRUE(file->front().reschedule);
}

// Two notifications are delivered so that a message repeated for each of them would show up as a
// second line.
TEST_F(RetentionTest, WithNoDesktopServiceOneLineSaysSoAndToastsGoOn) {
    const auto at = local(2024, 3, 5, 14, 0, 0);
    CalendarGame g(at);
    LaunchedServices s = launchNotifications(g.game, DesktopService::Silent);
    s.manager->RetentionReminderTest(1, "One", "first", 30);
    s.manager->RetentionReminderTest(2, "Two", "second", 31);
    // One second and one frame at a time, so that each notification gets its own delivery and the
    // second toast is the one left showing.
    g.clock().advance(seconds(1));
    g.game.frames(1);
    g.clock().advance(seconds(1));
    g.game.frames(1);
    EXPECT_EQ(s.package->toastText(), "Two\nsecond");
    int lines = 0;
    // The comparison adds 1 for each matching line, over everything the console has logged since
    // the start.
    for (const auto& line : g.game.console().lines()) lines += line.text.starts_with("Desktop notifications are unavailable");
    EXPECT_EQ(lines, 1);
    // Both test reminders count as delivered although no desktop showed them. Otherwise they would
    // still be pending here.
    EXPECT_EQ(pending(s).size(), 4u) << "the four reminders of the launch are still to come";
}

TEST_F(RetentionTest, ThroughLibnotifyADesktopWithoutAServiceIsOneLineAndTheGameGoesOn) {
    // No session bus here, whatever the machine running the tests has.
    struct Environment {
        // Owned copies, because the text that getenv returns may change or vanish after setenv. An
        // empty optional records that a variable was not set at all.
        std::optional<std::string> bus, display;
        Environment() {
            if (const char* b = std::getenv("DBUS_SESSION_BUS_ADDRESS")) bus = b;
            if (const char* d = std::getenv("DISPLAY")) display = d;
            ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/skyway-test-bus", 1);
            ::unsetenv("DISPLAY");
        }
        // Runs after the game is gone, because the object is declared before it, so the game also
        // shuts down without a bus. DISPLAY needs no else branch, as the constructor has already
        // removed it.
        ~Environment() {
            if (bus) ::setenv("DBUS_SESSION_BUS_ADDRESS", bus->c_str(), 1);
            else ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
            if (display) ::setenv("DISPLAY", display->c_str(), 1);
        }
    } environment;
    CalendarGame g(local(2024, 3, 5, 14, 0, 0));
    LaunchedServices s = launchNotifications(g.game, DesktopService::Real);
    s.manager->RetentionReminderTest(1, "One", "first", 30);
    s.manager->RetentionReminderTest(2, "Two", "second", 31);
    for (int i = 0; i < 2; ++i) {
        g.clock().advance(seconds(1));
        g.game.frames(1);
    }
    EXPECT_EQ(s.package->toastText(), "Two\nsecond");
    int lines = 0;
    for (const auto& line : g.game.console().lines()) lines += line.text.starts_with("Desktop notifications are unavailable");
    EXPECT_EQ(lines, 1);
    // A few more frames with nothing to deliver, to show that the game still runs after the failed
    // attempts.
    g.game.frames(3);
}

TEST_F(RetentionTest, ADamagedPendingFileIsReportedAndReadAsNoNotifications) {
    // Some texts break the syntax and others are valid JSON of the wrong shape. 1e12 is far above
    // the 2147483647 of a 32-bit int, and the last text is well formed but carries over 2 MiB of
    // padding, so only its size can be refused.
    const std::pair<const char*, std::string> damages[] = {
        {"not JSON", "{\"pending\": [ {\"channel\": "},
        {"an array", "[1, 2, 3]"},
        {"pending is not a list", R"({"pending": {"channel": "game_channel0"}})"},
        {"an entry of the wrong type", R"({"pending": [{"channel": 5, "title": "x"}]})"},
        {"an entry without its channel", R"({"pending": [{"title": "x"}]})"},
        {"a broken date", R"({"pending": [{"channel": "game_channel0", "deliveryTime": "tomorrow"}]})"},
        {"an id out of range", R"({"pending": [{"channel": "game_channel0", "id": 1e12}]})"},
        {"too large", "{\"pending\": [], \"pad\": \"" + std::string(2 << 20, 'x') + "\"}"},
    };
    for (const auto& [name, text] : damages) {
        SCOPED_TRACE(name);
        TempFolder folder;
        writeText(folder / "notifications.json", text);
        std::string error;
        // The reader and the command line come before the game, because the launch replaces the
        // damaged file with a good one.
        EXPECT_FALSE(sdk::NotificationsManager::readFile(folder / "notifications.json", error));
        EXPECT_FALSE(error.empty());

        std::string output;
        EXPECT_EQ(runSkyway("notifications --data-dir " + folder.path().string(), output), 1) << output;
        EXPECT_NE(output.find("is damaged"), std::string::npos) << output;

        CalendarGame g(local(2024, 3, 5, 14, 0, 0), {.dataFolder = folder.path()});
        LaunchedServices s = launchNotifications(g.game);
        EXPECT_TRUE(g.game.console().contains("is damaged"));
        EXPECT_EQ(pending(s).size(), 4u) << "the launch goes on and schedules its reminders";
        // The file can be read again, since the launch has written its own reminders over the
        // damaged text.
        ASSERT_TRUE(sdk::NotificationsManager::readFile(folder / "notifications.json", error)) << error;
    }
}

}  // namespace
