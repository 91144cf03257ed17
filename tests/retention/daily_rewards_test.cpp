// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// The daily-reward package: the calendar's rules at chosen moments (streaks, missed days, a clock
// moved back, broken keys, summer time), the chest's interval, and both panels played through their
// buttons as the clock moves on.
#include "engine/platform/console.h"
#include "engine/ui/widgets.h"
#include "sdk/daily_rewards/daily_rewards.h"
#include "tests/retention/retention_fixture.h"

using namespace skyway;
using namespace skyway::test;
using namespace std::chrono;
using sdk::DayState;

namespace {

// The calendar's seven days as a word: C claimed, T today, L locked.
std::string days(const sdk::CalendarState& s) {
    std::string out;
    // Any state other than Claimed or Today becomes L, and day 1 comes first, so "CCCTLLL" reads
    // as three days claimed and the fourth waiting.
    for (int n = 1; n <= 7; ++n) out += s.day(n) == DayState::Claimed ? 'C' : s.day(n) == DayState::Today ? 'T' : 'L';
    return out;
}

// Each row stores up to two keys in a new preferences file and asks stateAt about a fixed moment,
// so no game or running clock is involved.
TEST_F(RetentionTest, TheCalendarAllowsOneClaimADayKeepsStreaksThroughOneMissedDayAndNeverRewardsAClockTurnedBack) {
    struct Case {
        const char* name;
        std::optional<int> lastReward;          // none: never claimed
        std::optional<std::string> lastTime;    // none: never claimed
        engine::SystemTime now;
        bool claimable;
        // The day the next claim would give, filled in even while claimable is false: day 1
        // claimed today expects 2, and day 7 claimed today expects 1.
        int dayToClaim;
        std::string days;
        // Compared when set. An empty value leaves the field unchecked; it does not mean that
        // stateAt returns none.
        std::optional<engine::SystemTime> nextClaimAt;
    };
    // One second after midnight, so a look at 23:59:59 on the same date is almost 24 hours later
    // and still must not be claimable: the rule compares calendar dates, not elapsed hours.
    const std::string march5 = engine::formatRoundTrip(local(2024, 3, 5, 0, 0, 1));
    // The opposite edge: from here to 00:00:30 on March 6 is 90 seconds, yet the next day is
    // already claimable.
    const std::string march5Late = engine::formatRoundTrip(local(2024, 3, 5, 23, 59, 0));
    // With day 3 claimed on March 5, March 7 still offers day 4, while March 8 starts over at day
    // 1. With the clock turned back, the wait ends at the midnight after the recorded date, not
    // after the present one. The time stored with -05:00 is 05:30 on March 6 in the test's +01:00
    // zone, so noon on March 6 counts as the same day and the next claim comes on March 7.
    const Case cases[] = {
        {"a fresh save", std::nullopt, std::nullopt, local(2024, 3, 5, 12, 0, 0), true, 1, "TLLLLLL", {}},
        {"a day without its time", 3, std::nullopt, local(2024, 3, 5, 12, 0, 0), true, 1, "TLLLLLL", {}},
        {"claimed earlier today", 1, march5, local(2024, 3, 5, 23, 59, 59), false, 2, "CLLLLLL",
         local(2024, 3, 6, 0, 0, 0)},
        {"claimed just before midnight", 3, march5Late, local(2024, 3, 6, 0, 0, 30), true, 4, "CCCTLLL", {}},
        {"one day missed", 3, march5, local(2024, 3, 7, 20, 0, 0), true, 4, "CCCTLLL", {}},
        {"two days missed", 3, march5, local(2024, 3, 8, 0, 0, 0), true, 1, "TLLLLLL", {}},
        {"the week done", 7, march5, local(2024, 3, 6, 9, 0, 0), true, 1, "TLLLLLL", {}},
        {"day seven claimed today", 7, march5, local(2024, 3, 5, 9, 0, 0), false, 1, "CCCCCCC",
         local(2024, 3, 6, 0, 0, 0)},
        {"the clock turned back a day", 2, march5, local(2024, 3, 4, 12, 0, 0), false, 3, "CCLLLLL",
         local(2024, 3, 6, 0, 0, 0)},
        {"the clock turned back a year", 2, march5, local(2023, 3, 5, 12, 0, 0), false, 3, "CCLLLLL",
         local(2024, 3, 6, 0, 0, 0)},
        {"a day longer than 24 hours away", 4, engine::formatRoundTrip(local(2024, 10, 26, 23, 30, 0)),
         local(2024, 10, 27, 23, 59, 0), true, 5, "CCCCTLL", {}},
        {"a day of 23 hours", 4, engine::formatRoundTrip(local(2024, 3, 30, 23, 30, 0)),
         local(2024, 3, 31, 0, 10, 0), true, 5, "CCCCTLL", {}},
        {"claimed in another time zone", 2, "2024-03-05T23:30:00.0000000-05:00", local(2024, 3, 6, 12, 0, 0),
         false, 3, "CCLLLLL", local(2024, 3, 7, 0, 0, 0)},
        {"a broken time", 5, "last tuesday", local(2024, 3, 5, 12, 0, 0), true, 1, "TLLLLLL", {}},
        {"a day out of range", 9, march5, local(2024, 3, 6, 12, 0, 0), true, 1, "TLLLLLL", {}},
        {"day zero", 0, march5, local(2024, 3, 5, 12, 0, 0), true, 1, "TLLLLLL", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder for each row keeps one row's keys out of the next. It is declared before prefs,
        // so prefs is destroyed first, while the folder object still exists.
        TempFolder folder;
        engine::ConsoleCapture log;
        engine::Preferences prefs(folder / "preferences.db");
        // A missing value leaves its key unwritten instead of storing 0: a fresh save and a stored
        // day zero both restart the calendar, but the stored zero must also log a warning.
        if (c.lastReward) prefs.setInt("LastReward", *c.lastReward);
        if (c.lastTime) prefs.setString("LastRewardTime", *c.lastTime);
        const sdk::CalendarState s = sdk::DailyRewards::stateAt(prefs, c.now);
        EXPECT_EQ(s.claimable, c.claimable);
        EXPECT_EQ(s.dayToClaim, c.dayToClaim);
        EXPECT_EQ(days(s), c.days);
        if (c.nextClaimAt) {
            EXPECT_EQ(s.nextClaimAt, *c.nextClaimAt);
        }
        // The rows expected to warn are picked by name, so renaming one changes what is expected
        // of it. "a day without its time" is not among them: it restarts at day 1 silently.
        const bool broken = std::string(c.name) == "a broken time" || std::string(c.name).starts_with("a day out") ||
                            std::string(c.name) == "day zero";
        EXPECT_EQ(log.contains("the calendar starts again at day 1"), broken);
        // The same broken keys are read a second time; a warning on each read would make two lines
        // and fail the check below.
        sdk::DailyRewards::stateAt(prefs, c.now);
        EXPECT_LE(log.lines().size(), 1u) << "a broken value is reported once";
    }
}

TEST_F(RetentionTest, CountdownsCountWholeSecondsUp) {
    const auto at = local(2024, 3, 5, 12, 0, 0);
    EXPECT_EQ(sdk::countdownText(at, at + hours(5) + minutes(12) + seconds(33)), "05:12:33");
    // A part of a second rounds up, so the text does not reach zero before the moment itself.
    EXPECT_EQ(sdk::countdownText(at, at + milliseconds(200)), "00:00:01");
    // A moment already past gives zero, not a negative time.
    EXPECT_EQ(sdk::countdownText(at, at - hours(1)), "00:00:00");
    // Hours run on beyond 24, and beyond two digits, instead of turning into days.
    EXPECT_EQ(sdk::countdownText(at, at + hours(123)), "123:00:00");
}

// The package's panels on a canvas of their own, with the calendar clock at a chosen moment.
struct PanelTest : RetentionTest {
    // Made in start(), because the game needs its moment when it is constructed; the helpers below
    // dereference it, so start() comes first in a test.
    std::unique_ptr<CalendarGame> g;
    sdk::RewardPanels panels;
    std::vector<int> dailyClaims, timedClaims;
    int dailySubscription = 0, timedSubscription = 0;

    // Subscribes before the first frame, so a claim made at any point of the test is recorded.
    void start(engine::SystemTime at) {
        g = std::make_unique<CalendarGame>(at);
        auto* canvas = engine::ui::createCanvas(g->game.world().activeScene());
        panels = sdk::buildRewardPanels(canvas->transform(), sdk::RewardSettings::load(g->game.engine().assetsFolder()));
        dailySubscription = sdk::DailyRewards::onClaimPrize.subscribe([this](int day) { dailyClaims.push_back(day); });
        timedSubscription = sdk::TimedRewards::onClaimPrize.subscribe([this](int i) { timedClaims.push_back(i); });
        g->game.frames(1);
    }
    void TearDown() override {
        // The signals belong to the classes, not to this game, and the callbacks hold this
        // fixture's address; left subscribed, they would be called after the fixture is gone.
        sdk::DailyRewards::onClaimPrize.unsubscribe(dailySubscription);
        sdk::TimedRewards::onClaimPrize.unsubscribe(timedSubscription);
    }
    engine::UiSystem& ui() { return engine::UiSystem::of(g->game.engine()); }
    // Returns whether the click itself was taken, then runs two frames so that checks after it see
    // the updated panel.
    bool click(const std::string& id) {
        const bool done = ui().click(id);
        g->game.frames(2);
        return done;
    }
    std::string text(const std::string& path) {
        auto* object = g->game.world().findByPath(path);
        auto* label = object ? object->getComponent<engine::Text>() : nullptr;
        // A missing label gives a text naming its path, so a failed comparison shows which path
        // was wrong instead of crashing on null.
        return label ? label->text : "<no label " + path + ">";
    }
    // An object that does not exist counts as hidden, so a false result cannot tell a missing
    // object from an inactive one.
    bool shown(const std::string& path) {
        auto* object = g->game.world().findByPath(path);
        return object && object->activeInHierarchy();
    }
    bool pressable(const std::string& id) {
        for (const auto& each : ui().pressableWidgetIds())
            if (each == id) return true;
        return false;
    }
    engine::Preferences& prefs() { return g->game.engine().preferences(); }
};

const std::string kCalendar = "Canvas/DailyRewardsPanel/Dialog/Panel/";
const std::string kChest = "Canvas/TimedRewardsPanel/Dialog/Panel/";

TEST_F(PanelTest, TheCalendarIsClaimedThroughItsButtonDayAfterDayAndCountsDownInBetween) {
    start(local(2024, 3, 5, 18, 30, 0));
    EXPECT_FALSE(shown(kCalendar)) << "hidden until the game opens it";
    panels.daily->Open();
    g->game.frames(1);
    EXPECT_TRUE(pressable(kCalendar + "Claim"));
    EXPECT_EQ(text(kCalendar + "Countdown"), "Your reward is ready!");
    EXPECT_TRUE(shown(kCalendar + "Days/Day 1 Glow"));
    EXPECT_FALSE(shown(kCalendar + "Days/Day 1/Claimed"));
    EXPECT_TRUE(shown(kCalendar + "Days/Day 2/Locked"));
    EXPECT_EQ(text(kCalendar + "Days/Day 1/Amount"), "5,000");
    EXPECT_EQ(text(kCalendar + "Days/Day 3/Unit"), "VEHICLE");

    ASSERT_TRUE(click(kCalendar + "Claim"));
    EXPECT_EQ(dailyClaims, std::vector<int>{1});
    EXPECT_EQ(prefs().getInt("LastReward"), 1);
    EXPECT_EQ(prefs().getString("LastRewardTime"), "2024-03-05T18:30:00.0000000+01:00");
    EXPECT_TRUE(shown(kCalendar + "Days/Day 1/Claimed"));
    EXPECT_FALSE(shown(kCalendar + "Days/Day 1 Glow"));
    EXPECT_FALSE(pressable(kCalendar + "Claim"));
    // From 18:30 to midnight is 5 hours 30 minutes; the calendar waits for the next date, not for
    // 24 hours after the claim.
    EXPECT_EQ(text(kCalendar + "Countdown"), "Next reward in 05:30:00");
    // Calls the claim directly, past the disabled button: the refusal must come from the calendar
    // too, and must not fire the signal again.
    EXPECT_FALSE(panels.daily->ClaimPrize()) << "once a day";
    EXPECT_EQ(dailyClaims.size(), 1u);

    g->clock().advance(hours(2) + seconds(15));
    g->game.frames(1);
    // The clock now reads 20:30:15, which leaves 3:29:45 to midnight.
    EXPECT_EQ(text(kCalendar + "Countdown"), "Next reward in 03:29:45") << "the countdown follows the clock";

    // Each following day gives the next one, up to seven; then the week starts again.
    for (int day = 2; day <= 8; ++day) {
        // The time of day stays 20:30:15, so each round lands on the next date with no day missed.
        // Seven rounds follow the first claim, and the last one wraps from day 7 to day 1.
        g->clock().advance(hours(24));
        g->game.frames(1);
        ASSERT_TRUE(pressable(kCalendar + "Claim")) << "day " << day;
        ASSERT_TRUE(click(kCalendar + "Claim"));
    }
    EXPECT_EQ(dailyClaims, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 1}));
    EXPECT_EQ(days(panels.daily->state()), "CLLLLLL");

    ASSERT_TRUE(click(kCalendar + "Close"));
    EXPECT_FALSE(shown(kCalendar));
}

TEST_F(PanelTest, TheChestOpensAfterItsIntervalAndPaysNothingItself) {
    start(local(2024, 3, 5, 10, 0, 0));
    panels.timed->Open();
    g->game.frames(1);
    EXPECT_EQ(text(kChest + "Countdown"), "Ready to open!");
    EXPECT_TRUE(shown(kChest + "Chest/Open"));
    EXPECT_FALSE(shown(kChest + "Chest/Shut"));
    // Read before the click, because the texts after the claim must still name the record that was
    // offered here.
    const int offered = panels.timed->rewardIndex();
    const sdk::RewardRecord record = panels.timed->GetReward(offered);
    EXPECT_EQ(text(kChest + "Reward"), std::to_string(record.reward) + " " + record.unit);

    ASSERT_TRUE(click(kChest + "Open"));
    EXPECT_EQ(timedClaims, std::vector<int>{offered});
    EXPECT_EQ(prefs().getString("TimedRewardsTime"), "2024-03-05T10:00:00.0000000+01:00");
    EXPECT_FALSE(pressable(kChest + "Open"));
    EXPECT_TRUE(shown(kChest + "Chest/Shut"));
    EXPECT_EQ(text(kChest + "Countdown"), "Opens in 04:00:00");
    EXPECT_EQ(text(kChest + "Reward"), "You found " + std::to_string(record.reward) + " " + record.unit + "!");

    // Unlike the calendar, the chest counts from the moment it was opened: 10:00:00 plus four
    // hours is 14:00:00, and this stops one second short.
    g->clock().advance(hours(4) - seconds(1));
    g->game.frames(1);
    EXPECT_EQ(text(kChest + "Countdown"), "Opens in 00:00:01");
    EXPECT_FALSE(panels.timed->ClaimPrize());
    g->clock().advance(seconds(1));
    g->game.frames(1);
    // The chest is ready at exactly the end of its interval, and this claim records 14:00:00 as
    // the new start.
    ASSERT_TRUE(click(kChest + "Open"));
    EXPECT_EQ(timedClaims.size(), 2u);
    EXPECT_NE(timedClaims[1], timedClaims[0]) << "the records take turns";

    // A clock turned back: shut until the recorded time plus the interval.
    g->clock().advance(-hours(30));
    g->game.frames(1);
    EXPECT_FALSE(panels.timed->isReady());
    // The chest was last opened at 14:00 on March 5, so it opens again at 18:00; the clock now
    // reads 08:00 on March 4, which is 34 hours earlier.
    EXPECT_EQ(text(kChest + "Countdown"), "Opens in 34:00:00");
}

TEST_F(PanelTest, BrokenRewardKeysRestartTheCalendarAndTheChestWithAWarning) {
    start(local(2024, 3, 5, 10, 0, 0));
    prefs().setInt("LastReward", 4);
    // Has the shape of a date and time, but its month, day and hour are out of range, so checking
    // the layout alone would not reject it.
    prefs().setString("LastRewardTime", "2024-13-45T99:00:00");
    prefs().setString("TimedRewardsTime", "\x01\x02 not a time");
    panels.daily->Open();
    g->game.frames(3);
    EXPECT_TRUE(g->game.console().contains("\"LastRewardTime\" is not a date and time"));
    // An unreadable time counts as no earlier opening, so a broken key cannot keep the chest shut.
    EXPECT_TRUE(panels.timed->isReady());
    EXPECT_TRUE(g->game.console().contains("\"TimedRewardsTime\" is not a date and time"));
    ASSERT_TRUE(click(kCalendar + "Claim"));
    // The stored day 4 is dropped along with its broken time: the claim gives day 1, not day 5.
    EXPECT_EQ(dailyClaims, std::vector<int>{1});
    EXPECT_EQ(prefs().getString("LastRewardTime"), "2024-03-05T10:00:00.0000000+01:00") << "mended by the claim";
}

}  // namespace
