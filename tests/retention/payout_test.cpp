// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// The daily reward paid in the real menu scene: the payout table through the calendar's claim
// button, the coin labels, the vehicles granted, the logging integrations, a claim that cannot be
// saved, and a game killed around the claim (coins and "LastReward" move together, or neither).
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "sdk/daily_rewards/daily_rewards.h"
#include "src/retention/reward_integration.h"
#include "src/ui/main_menu.h"
#include "tests/menu/menu_fixture.h"
#include "tests/retention/retention_fixture.h"
#include "tests/support/file_size_limit.h"

using namespace skyway;
using namespace skyway::test;
using namespace std::chrono;

namespace {

const std::string kClaim = "Canvas/DailyRewardsPanel/Dialog/Panel/Claim";
const std::string kTopCoins = "Canvas/Coins/Amount";

// The menu scene's calendar.
sdk::DailyRewards* menuCalendar(HeadlessGame& game) { return game.world().findFirstOfType<sdk::DailyRewards>(); }

// A player who answered both questions on an earlier run, and whose last daily claim was `day`,
// yesterday (0: none).
void returningPlayer(engine::Preferences& prefs, int coins, int lastDay, engine::SystemTime now) {
    prefs.setInt("IsConsentSetted", 1);
    prefs.setInt("PrivacyPolicy", 1);
    prefs.setInt("Coins", coins);
    // For day 0 neither key is written, which is the state of a player who has never claimed.
    if (lastDay > 0) {
        prefs.setInt("LastReward", lastDay);
        prefs.setString("LastRewardTime", engine::formatRoundTrip(now - hours(24)));
    }
}

// Runs the real menu at a pinned moment, 18:00 on 5 March 2024, so that whether a reward can be
// claimed does not depend on the day the tests run.
struct PayoutTest : MenuTest {
    // Must stay above now: members are initialised in the order they are declared, and the time
    // zone has to be in place when the local time is worked out.
    TimeZone zone{kCentralEurope};
    const engine::SystemTime now = local(2024, 3, 5, 18, 0, 0);
    sdk::DailyRewards* calendar = nullptr;

    void SetUp() override {
        MenuTest::SetUp();
        // Only after the base SetUp, which prepares the game, and before openMenu boots the
        // scenes, so the calendar sees the pinned time from its first frame.
        game.engine().wallClock().pin(now);
    }
    // The preferences are written before the boot, so the scenes load with the player's state
    // already there. The calendar is then opened because the claim button is part of its panel.
    void openMenu(int coins, int lastDay) {
        returningPlayer(prefs(), coins, lastDay, now);
        boot();
        ASSERT_EQ(scene(), "home");
        calendar = menuCalendar(game);
        ASSERT_TRUE(calendar);
        calendar->Open();
        game.frames(1);
    }
    // Sets the owned flags of the vehicles in `owned` and clears the others.
    void own(const std::vector<int>& owned) {
        for (int i = 0; i < 20; ++i) prefs().deleteKey("Vehicle" + std::to_string(i));
        for (int i : owned) prefs().setInt("Vehicle" + std::to_string(i), 1);
    }
    std::vector<int> owned() {
        std::vector<int> list;
        for (int i = 0; i < 20; ++i)
            if (prefs().getInt("Vehicle" + std::to_string(i))) list.push_back(i);
        return list;
    }
    // Both ends are included: range(0, 5) holds six vehicles, 0 to 5.
    static std::vector<int> range(int from, int to) {
        std::vector<int> list;
        for (int i = from; i <= to; ++i) list.push_back(i);
        return list;
    }
};

// All rows run in one menu session, so the coins pile up from row to row while the vehicles and
// the last claim are set anew for each.
TEST_F(PayoutTest, EachDayPaysItsCoinsOrFreeVehiclesThroughTheClaimButton) {
    struct Case {
        int day;
        std::vector<int> ownedBefore;
        int coinsPaid;
        std::vector<int> ownedAfter;
    };
    // Day 3 grants one vehicle and day 6 up to two, in each case the lowest numbers not yet owned:
    // with 0, 1 and 3 owned, day 6 adds 2 and 4. When all 20 are owned, nothing is added and no
    // coins are paid in their place.
    const Case cases[] = {
        {1, {}, 5000, {}},
        {2, {0}, 10000, {0}},
        {3, range(0, 5), 0, range(0, 6)},
        {3, {}, 0, {0}},  // vehicle 0's flag counts like any other
        {3, range(0, 19), 0, range(0, 19)},
        {4, {}, 20000, {}},
        {5, {}, 30000, {}},
        {6, {0, 1, 3}, 0, {0, 1, 2, 3, 4}},
        {6, range(0, 18), 0, range(0, 19)},  // only one missing: it is granted and the grant stops
        {7, {}, 50000, {}},
    };
    openMenu(40, 0);
    // The expected running total: 40, then 5040 after day 1, 15040 after day 2, and 115040 after
    // the last row.
    int coins = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE("day " + std::to_string(c.day));
        own(c.ownedBefore);
        // Recording the previous day as claimed 24 hours ago makes the wanted day the next one
        // due, without restarting the game.
        prefs().setInt("LastReward", c.day - 1);
        prefs().setString("LastRewardTime", engine::formatRoundTrip(now - hours(24)));
        // Before day 1 there has been no claim, so there must be no time of one either.
        if (c.day == 1) prefs().deleteKey("LastRewardTime");
        game.frames(1);
        const std::string labelBefore = text(kTopCoins);
        ASSERT_TRUE(click(kClaim));
        EXPECT_EQ(prefs().getInt("LastReward"), c.day);
        coins += c.coinsPaid;
        EXPECT_EQ(DatabaseManager::instance->coins, coins);
        EXPECT_EQ(prefs().getInt("Coins"), coins);
        EXPECT_EQ(owned(), c.ownedAfter);
        if (c.coinsPaid) {
            game.seconds(1.5);  // the label counts up
            EXPECT_EQ(text(kTopCoins), std::to_string(coins)) << "the coin label shows the new total";
        } else {
            EXPECT_EQ(text(kTopCoins), labelBefore) << "vehicle days leave the coin label alone";
        }
    }
    EXPECT_EQ(errors(), 0);
}

TEST_F(PayoutTest, DaysOutsideTheTableAndTimedClaimsPayNothing) {
    openMenu(40, 0);
    auto* menu = find("Canvas")->getComponent<MainMenu>();
    ASSERT_TRUE(menu);
    // Calls the payout directly, since the claim button cannot be made to ask for days such as -1
    // or 100.
    for (int day : {0, 8, -1, 100}) menu->OnClaimPrizeDailyRewards(day);
    EXPECT_EQ(DatabaseManager::instance->coins, 40);
    EXPECT_TRUE(owned().empty());

    auto* chest = game.world().findFirstOfType<sdk::TimedRewards>();
    ASSERT_TRUE(chest);
    // Taken before the claim, so it is the record that was on offer when the button was pressed.
    const sdk::RewardRecord offered = chest->GetReward(chest->rewardIndex());
    // Starts from an empty console, so that the counts below belong to this one claim.
    game.console().clear();
    ASSERT_TRUE(chest->ClaimPrize());
    EXPECT_EQ(DatabaseManager::instance->coins, 40);
    EXPECT_EQ(prefs().getInt("Coins"), 40);
    EXPECT_EQ(text(kTopCoins), "40");
    // The timed integration logs the record: its unit, then its amount.
    EXPECT_EQ(game.console().count(offered.unit), 1);
    EXPECT_EQ(game.console().count(std::to_string(offered.reward)), 1);

    game.console().clear();
    ASSERT_TRUE(click(kClaim));
    EXPECT_EQ(DatabaseManager::instance->coins, 5040);
    EXPECT_EQ(game.console().count("Coins"), 1);
    EXPECT_EQ(game.console().count("5000"), 1);
}

TEST_F(PayoutTest, AClaimThatCannotBeSavedPaysNothingAndStaysClaimable) {
    openMenu(40, 0);
    // Something else written with the claim does not fit on the disk.
    const int id = sdk::DailyRewards::onClaimPrize.subscribe([this](int) {
        // The 4 MiB string cannot fit within 64 KiB. The limit ends with the handler, so later
        // writes are not affected.
        FileSizeLimit diskFull(64 * 1024);
        prefs().setString("Huge", std::string(4 << 20, 'x'));
    });
    EXPECT_TRUE(ui().click(kClaim));
    // The event is static and outlives this test, while the handler holds a pointer to it. Left in
    // place, it would also spoil the second claim below.
    sdk::DailyRewards::onClaimPrize.unsubscribe(id);
    game.frames(2);
    EXPECT_TRUE(game.console().contains("could not be saved; it stays claimable"));
    EXPECT_EQ(DatabaseManager::instance->coins, 40);
    EXPECT_EQ(prefs().getInt("Coins"), 40);
    EXPECT_FALSE(prefs().hasKey("LastReward"));
    EXPECT_EQ(text(kTopCoins), "40");
    EXPECT_TRUE(calendar->canClaim());

    ASSERT_TRUE(click(kClaim));
    EXPECT_EQ(DatabaseManager::instance->coins, 5040);
    // A second connection to the same file sees what was committed, not what the running game
    // holds in memory.
    engine::Preferences onDisk(prefs().file());
    EXPECT_EQ(onDisk.getInt("Coins"), 5040);
    EXPECT_EQ(onDisk.getInt("LastReward"), 1);
    // The large value was written within the failed claim and must have been undone along with it.
    EXPECT_FALSE(onDisk.hasKey("Huge"));
}

// The game killed at a point of the claim, in a child process of its own.
enum class KillPoint { ClaimRecordedNothingPaid, PaidNotYetCommitted, JustAfterTheClaim };

// Runs in the forked child and ends it in every case. An ordinary end is an error with its own
// code: 3 for no calendar, 4 for a failed click, 5 for a game that was not killed. _exit skips the
// exit handlers inherited from the test process.
[[noreturn]] void claimAndDie(const std::filesystem::path& folder, engine::SystemTime now, KillPoint point) {
    {
        TimeZone zone(kCentralEurope);
        HeadlessGame game({.dataFolder = folder});
        game.engine().wallClock().pin(now);
        registerGameScenes(game.engine().scenes());
        returningPlayer(game.engine().preferences(), 40, 0, now);
        // SIGKILL cannot be caught, so no destructor or shutdown save gets a chance to tidy up.
        auto die = [](int) { raise(SIGKILL); };
        // Handlers run in the order they subscribed: this one before the menu's payout.
        if (point == KillPoint::ClaimRecordedNothingPaid) sdk::DailyRewards::onClaimPrize.subscribe(die);
        game.engine().scenes().loadScene("boot");
        game.frames(4);
        sdk::DailyRewards* calendar = menuCalendar(game);
        if (!calendar) _exit(3);
        calendar->Open();
        game.frames(1);
        // Now the menu's handler is already subscribed, so this one runs after the coins were
        // added but still inside the claim.
        if (point == KillPoint::PaidNotYetCommitted) sdk::DailyRewards::onClaimPrize.subscribe(die);
        if (!engine::UiSystem::of(game.engine()).click(kClaim)) _exit(4);
        // The click has returned but the game has not shut down, so the claim must have been
        // committed by itself.
        if (point == KillPoint::JustAfterTheClaim) raise(SIGKILL);
    }
    _exit(5);
}

TEST_F(RetentionTest, AGameKilledAroundTheClaimKeepsCoinsAndTheClaimTogether) {
    struct Case {
        const char* name;
        KillPoint point;
        bool paid;
    };
    const Case cases[] = {
        {"claim recorded, nothing paid yet", KillPoint::ClaimRecordedNothingPaid, false},
        {"paid, not yet committed", KillPoint::PaidNotYetCommitted, false},
        {"just after the claim", KillPoint::JustAfterTheClaim, true},
    };
    const engine::SystemTime now = local(2024, 3, 5, 18, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // Never returns, so only the parent goes on with the test.
        if (child == 0) claimAndDie(folder.path(), now, c.point);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // Only death by SIGKILL proves that the chosen point was reached. Otherwise the exit code
        // is printed to tell which step failed.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child ended without being killed, status " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);

        // Opens the database just as the killed process left it, including any unfinished
        // transaction it has to discard.
        engine::Preferences saved(folder / "preferences.sqlite");
        // Coins, day and time must agree: either 5040 with day 1 and a time, or the old 40 with
        // neither key written, where the missing day reads as 0.
        EXPECT_EQ(saved.getInt("Coins"), c.paid ? 5040 : 40);
        EXPECT_EQ(saved.getInt("LastReward"), c.paid ? 1 : 0);
        EXPECT_EQ(saved.hasKey("LastRewardTime"), c.paid);
    }
}

}  // namespace
