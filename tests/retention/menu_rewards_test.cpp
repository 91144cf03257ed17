// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// The rewards in the menu as a player meets them: the calendar opening by itself on the first visit
// of a day (never over the privacy question), the coin label counting up to the payout, the badge,
// the chest's button, and whole runs of the game moved a day on with --clock-offset.
#include <fstream>

#include "sdk/daily_rewards/daily_rewards.h"
#include "src/localization/localization_manager.h"
#include "src/ui/reward_entry.h"
#include "tests/menu/menu_fixture.h"
#include "tests/retention/retention_fixture.h"

using namespace skyway;
using namespace skyway::test;
using namespace std::chrono;

namespace {

const std::string kCalendar = "Canvas/DailyRewardsPanel/Dialog";
const std::string kChest = "Canvas/TimedRewardsPanel/Dialog";
const std::string kTopCoins = "Canvas/Coins/Amount";

struct MenuRewardsTest : MenuTest {
    TimeZone zone{kCentralEurope};

    void SetUp() override {
        MenuTest::SetUp();
        game.engine().wallClock().pin(local(2024, 3, 5, 18, 0, 0));
        RewardEntry::forgetAutoOpen();
    }
    // Boots without closing what the menu opens by itself.
    void bootAsAPlayer() {
        game.engine().scenes().loadScene("boot");
        game.frames(4);
    }
    // Back to the menu, as after a level.
    void revisitMenu() {
        game.engine().scenes().loadScene("home");
        game.frames(4);
    }
};

TEST_F(MenuRewardsTest, AFreshSavesCalendarOpensAfterThePolicyAndTheCoinsCountUpToTheReward) {
    prefs().setInt("IsConsentSetted", 1);
    bootAsAPlayer();
    ASSERT_EQ(scene(), "home");
    EXPECT_TRUE(shown("Canvas/PolicyPanel"));
    EXPECT_FALSE(shown(kCalendar)) << "never over the privacy question";

    ASSERT_TRUE(click("Canvas/PolicyPanel/Panel/Accept"));
    ASSERT_TRUE(shown(kCalendar)) << "the first visit with a claim ready opens it";
    EXPECT_TRUE(shown(kCalendar + "/Panel/Days/Day 1 Glow"));
    EXPECT_EQ(text(kTopCoins), "0");

    ASSERT_TRUE(click(kCalendar + "/Panel/Claim"));
    game.seconds(0.4);
    const int midway = std::stoi(text(kTopCoins));
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 5000) << "counting up";
    game.seconds(1.2);
    EXPECT_EQ(text(kTopCoins), "5000");
    EXPECT_EQ(DatabaseManager::instance->coins, 5000);
    EXPECT_FALSE(shown("Canvas/MainPanel/DailyRewards/Badge")) << "nothing more to claim today";

    ASSERT_TRUE(click(kCalendar + "/Panel/Close"));
    revisitMenu();
    EXPECT_FALSE(shown(kCalendar)) << "once a day";

    // The next day the menu opens it again, on day 2 (here while the player sits in it at midnight).
    game.engine().wallClock().advance(hours(24));
    game.frames(1);
    ASSERT_TRUE(shown(kCalendar));
    EXPECT_TRUE(shown("Canvas/MainPanel/DailyRewards/Badge"));
    EXPECT_TRUE(shown(kCalendar + "/Panel/Days/Day 2 Glow"));
    ASSERT_TRUE(click(kCalendar + "/Panel/Close"));
    revisitMenu();
    EXPECT_FALSE(shown(kCalendar)) << "closed without claiming: not again that day";
    EXPECT_TRUE(shown("Canvas/MainPanel/DailyRewards/Badge")) << "the badge still says a claim is ready";
    ASSERT_TRUE(click("Canvas/MainPanel/DailyRewards"));
    EXPECT_TRUE(shown(kCalendar)) << "the menu's button opens it";
    ASSERT_TRUE(click(kCalendar + "/Panel/Claim"));
    game.seconds(1.5);
    EXPECT_EQ(text(kTopCoins), "15000");
}

TEST_F(MenuRewardsTest, TheGiftButtonCountsDownToTheChestAndOpensIt) {
    answeredBefore();
    prefs().setString("TimedRewardsTime", engine::formatRoundTrip(local(2024, 3, 5, 17, 0, 0)));
    boot();
    game.frames(2);
    EXPECT_EQ(text("Canvas/MainPanel/FreeGiftCountdown"), "03:00:00");
    EXPECT_FALSE(shown("Canvas/MainPanel/FreeGift/Badge"));
    ASSERT_TRUE(click("Canvas/MainPanel/FreeGift"));
    ASSERT_TRUE(shown(kChest));
    EXPECT_FALSE(pressable(kChest + "/Panel/Open"));
    ASSERT_TRUE(click(kChest + "/Panel/Close"));

    game.engine().wallClock().advance(hours(3));
    game.frames(2);
    EXPECT_EQ(text("Canvas/MainPanel/FreeGiftCountdown"), "Ready!");
    EXPECT_TRUE(shown("Canvas/MainPanel/FreeGift/Badge"));
    ASSERT_TRUE(click("Canvas/MainPanel/FreeGift"));
    ASSERT_TRUE(click(kChest + "/Panel/Open"));
    EXPECT_EQ(DatabaseManager::instance->coins, 0) << "the chest pays nothing";
    EXPECT_EQ(text(kChest + "/Panel/Countdown"), "Opens in 04:00:00");
}

TEST_F(MenuRewardsTest, TheCalendarSpeaksThePlayersLanguage) {
    answeredBefore();
    boot();
    ASSERT_TRUE(click("Canvas/MainPanel/DailyRewards"));
    auto* l10n = LocalizationManager::Instance();
    ASSERT_TRUE(l10n);
    l10n->ChangeLanguage(static_cast<int>(Languages::German));
    game.frames(2);
    EXPECT_EQ(text(kCalendar + "/Panel/Title"), "Tagesbelohnungen");
    EXPECT_EQ(text(kCalendar + "/Panel/Days/Day 3/Label"), "Tag 3");
    EXPECT_EQ(text(kCalendar + "/Panel/Days/Day 3/Unit"), "Fahrzeug");
    EXPECT_EQ(text(kCalendar + "/Panel/Countdown"), "Deine Belohnung ist bereit!");
    ASSERT_TRUE(click(kCalendar + "/Panel/Claim"));
    EXPECT_EQ(text(kCalendar + "/Panel/Countdown"), "Nächste Belohnung in 06:00:00");
}

// Whole runs of the game: a fresh save claims day 1, a run a day later (--clock-offset 24) claims
// day 2, and the notifications of the last launch are listed.
TEST(GameRunsTest, ARunADayLaterClaimsTheNextDayAndTheLaunchLeavesItsReminders) {
    TempFolder data;
    const auto script = data / "claim.script";
    std::ofstream(script) << "@3 click Consent/Panel/Dialog/Allow\n"
                             "@8 click Canvas/PolicyPanel/Panel/Accept\n"
                             "@12 click Canvas/DailyRewardsPanel/Dialog/Panel/Claim\n";
    std::string output;
    ASSERT_EQ(runSkyway("--headless --frames 40 --script " + script.string() + " --data-dir " + data.path().string(),
                        output),
              0)
        << output;
    EXPECT_NE(output.find("Daily reward: day 1 claimed"), std::string::npos) << output;

    // The next run, a day later: the menu opens the calendar by itself on day 2.
    std::ofstream(script, std::ios::trunc) << "@10 click Canvas/DailyRewardsPanel/Dialog/Panel/Claim\n";
    ASSERT_EQ(runSkyway("--headless --clock-offset 24 --frames 30 --script " + script.string() + " --data-dir " +
                            data.path().string(),
                        output),
              0)
        << output;
    EXPECT_NE(output.find("Daily reward: day 2 claimed"), std::string::npos) << output;
    {
        engine::Preferences saved(data / "preferences.sqlite");
        EXPECT_EQ(saved.getInt("LastReward"), 2);
        EXPECT_EQ(saved.getInt("Coins"), 15000);
    }

    ASSERT_EQ(runSkyway("notifications --data-dir " + data.path().string(), output), 0) << output;
    EXPECT_NE(output.find("5 notifications pending"), std::string::npos) << output;
    for (const char* reminder : {"#2  We miss you! | You've been away for 2 hours",
                                 "#3  We miss you! | You've been away for 12 hours",
                                 "#4  We miss you! | You've been away for 1 day",
                                 "#5  We miss you! | You've been away for 7 day",
                                 "#20  Your daily reward is waiting!"})
        EXPECT_NE(output.find(reminder), std::string::npos) << reminder << "\n" << output;
}

}  // namespace
