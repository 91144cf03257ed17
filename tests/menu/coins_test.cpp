// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// Coins in the menu: the store's rewarded video, every coin label following the balance, the
// achievement list with its claims and badge, and the rating prompt.
#include "sdk/ads/ad_mediation.h"
#include "src/ui/achievements_manager.h"
#include "src/ui/rate_us.h"
#include "src/ui/settings.h"
#include "src/ui/store.h"
#include "tests/menu/menu_fixture.h"
#include "tests/web/loopback_server.h"

using namespace skyway;
using skyway::test::MenuTest;

namespace {

// Two labels in different places that show the same balance; the second sits inside the store
// panel.
const char* const kTopCoins = "Canvas/Coins/Amount";
const char* const kStoreCoins = "Canvas/StorePanel/Panel/Coins/Amount";

TEST_F(MenuTest, AWatchedStoreVideoPaysAThousandCoinsIntoEveryCoinLabel) {
    answeredBefore();
    // The balance is stored before boot so that the menu starts with it, as the label's "40"
    // confirms below.
    prefs().setInt("Coins", 40);
    game.engine().reachability().setOverride(engine::Reachability::ViaLocalAreaNetwork);
    boot();
    ASSERT_EQ(scene(), "home");
    // No waiting to initialize or load, and a video of 0.05 seconds, keep the test short while it
    // still goes through the real steps of request, showing and payment.
    sdk::AdMediationSettings fast;
    fast.initializeSeconds = 0;
    fast.loadSeconds = 0;
    fast.fillRate = 1;
    fast.videoSeconds = 0.05;
    sdk::AdMediation::shared().configure(fast);
    ASSERT_TRUE(test::pumpUntil(game.engine(), [] { return sdk::AdMediation::shared().isInitialized(); }));
    EXPECT_EQ(text(kTopCoins), "40");

    ASSERT_TRUE(click("Canvas/MainPanel/Store"));
    EXPECT_EQ(text(kStoreCoins), "40");
    // The first request may only start loading a video; ask until one plays.
    for (int i = 0; i < 5 && !sdk::AdMediation::shared().isShowingVideo(); ++i) {
        ui().click("Canvas/StorePanel/Panel/WatchVideo");
        game.frames(3);
        sdk::AdMediation::shared().waitUntilIdle();
        game.frames(2);
    }
    // 40 + 1000 = 1040. The reward comes some frames after the click, so the test keeps the engine
    // running until the balance changes.
    ASSERT_TRUE(test::pumpUntil(game.engine(), [&] { return DatabaseManager::instance->coins == 1040; }))
        << DatabaseManager::instance->coins;
    game.frames(2);
    EXPECT_EQ(prefs().getInt("Coins"), 1040);
    EXPECT_EQ(text(kTopCoins), "1040");
    EXPECT_EQ(text(kStoreCoins), "1040");
    // Thirty more frames give a second payment for the same video time to show up.
    game.frames(30);
    EXPECT_EQ(DatabaseManager::instance->coins, 1040) << "paid once";
}

TEST_F(MenuTest, ClaimingAnAchievementPaysOnceHidesTheBadgeAndStaysClaimed) {
    answeredBefore();
    prefs().setInt("Coins", 100);
    // Three states side by side: 3 and 4 can be claimed, 5 is available but already claimed, and
    // the others have no flags stored.
    prefs().setInt("Achievement3Available", 1);
    prefs().setInt("Achievement4Available", 1);
    // Claimed counts before available.
    prefs().setInt("Achievement5Available", 1);
    prefs().setInt("Achievement5Claimed", 1);
    boot();
    const std::string list = "Canvas/AchievementsPanel/Panel/List/Content/Achievement ";
    EXPECT_TRUE(shown("Canvas/MainPanel/Achievements/Badge")) << "something can be claimed";

    ASSERT_TRUE(click("Canvas/MainPanel/Achievements"));
    // Shown and pressable are different checks: button 4 is active but lies outside the visible
    // part of the list, so only button 3 can be pressed.
    EXPECT_TRUE(pressable(list + "3/Claim"));
    EXPECT_TRUE(shown(list + "4/Claim"));
    EXPECT_FALSE(pressable(list + "4/Claim")) << "below the fold until the list is scrolled";
    EXPECT_FALSE(shown(list + "1/Claim"));
    EXPECT_FALSE(shown(list + "5/Claim"));
    EXPECT_TRUE(shown(list + "5/Tick"));
    EXPECT_TRUE(shown(list + "5/Claimed"));

    auto* manager = find("Canvas")->getComponent<AchievementsManager>();
    // The reward is read from the component so the test does not depend on its amount. It has to
    // be above zero, or the balance checks below would pass without any payment.
    const int reward = manager->achievements[3].reward;
    ASSERT_GT(reward, 0);
    ASSERT_TRUE(click(list + "3/Claim"));
    EXPECT_EQ(DatabaseManager::instance->coins, 100 + reward);
    EXPECT_EQ(prefs().getInt("Coins"), 100 + reward);
    EXPECT_EQ(text(kTopCoins), std::to_string(100 + reward));
    // A claim sets one flag and clears the other, so the achievement reads as claimed and no
    // longer as available.
    EXPECT_EQ(prefs().getInt("Achievement3Claimed"), 1);
    EXPECT_EQ(prefs().getInt("Achievement3Available"), 0);
    EXPECT_TRUE(shown(list + "3/Tick"));
    EXPECT_FALSE(shown(list + "3/Claim"));
    EXPECT_FALSE(shown("Canvas/MainPanel/Achievements/Badge")) << "a claim hides the badge even with 4 still claimable";
    // A second claim (a stale button) pays nothing.
    manager->ClaimAchievement(3);
    EXPECT_EQ(DatabaseManager::instance->coins, 100 + reward);

    // Closing and opening the panel again makes the menu work out the badge afresh, and
    // achievement 4 is still waiting to be claimed.
    ASSERT_TRUE(click("Canvas/AchievementsPanel/Panel/Close"));
    ASSERT_TRUE(click("Canvas/MainPanel/Achievements"));
    EXPECT_TRUE(shown("Canvas/MainPanel/Achievements/Badge")) << "the next refresh shows it again";
    EXPECT_TRUE(shown(list + "3/Tick"));
    EXPECT_FALSE(shown(list + "3/Claim"));
}

TEST_F(MenuTest, StartingAFirstLevelMakesTheFirstAchievementClaimable) {
    answeredBefore();
    boot();
    // With no flags stored there is nothing to claim, so the badge seen at the end can only come
    // from starting the level.
    EXPECT_FALSE(shown("Canvas/MainPanel/Achievements/Badge"));
    openLevels("GTStunts");
    ASSERT_TRUE(click(level(0)));
    EXPECT_EQ(prefs().getInt("Achievement0Available"), 1);
    // The home scene is loaded again so that its badge is worked out from the flag the level start
    // has just stored.
    game.engine().scenes().loadScene("home");
    game.frames(3);
    EXPECT_TRUE(shown("Canvas/MainPanel/Achievements/Badge"));
}

TEST_F(MenuTest, RateAndMorePagesOpenTheStoreWebPageAndTheSettingsAddresses) {
    answeredBefore();
    boot();
    ASSERT_TRUE(click("Canvas/MainPanel/RateUs"));
    // Opening a page leaves a line in the console, and that line is what the test looks for.
    EXPECT_TRUE(game.console().contains("Open URL: https://play.google.com/store/apps/details?id=com.skywaystunts.game"));
    ASSERT_TRUE(click("Canvas/MainPanel/MoreGames"));
    EXPECT_TRUE(game.console().contains("Open URL: " + DatabaseManager::instance->moreGamesURL));
    ASSERT_TRUE(click("Canvas/MainPanel/PrivacyPolicy"));
    EXPECT_TRUE(game.console().contains("Open URL: " + DatabaseManager::instance->privacyPolicyURL));
    // An empty address would make the check above search for just "Open URL: ", which the earlier
    // clicks have already logged.
    EXPECT_FALSE(DatabaseManager::instance->privacyPolicyURL.empty());

    // Quit asks first: No closes the panel and the engine keeps running, and only Yes sets it
    // quitting.
    ASSERT_TRUE(click("Canvas/MainPanel/Quit"));
    ASSERT_TRUE(click("Canvas/QuitPanel/Panel/No"));
    EXPECT_FALSE(shown("Canvas/QuitPanel"));
    EXPECT_FALSE(game.engine().quitting());
    ASSERT_TRUE(click("Canvas/MainPanel/Quit"));
    ASSERT_TRUE(click("Canvas/QuitPanel/Panel/Yes"));
    EXPECT_TRUE(game.engine().quitting());
}

// The rating prompt on a panel of its own, as a level's end shows it.
struct RatePromptTest : MenuTest {
    // Set by the scene builder, so it is null until the scene is loaded. The scene owns the
    // component; this is only a way to reach it.
    RateUsPannelHandler* prompt = nullptr;
    int handedBack = 0;
    void SetUp() override {
        MenuTest::SetUp();
        // Registering only stores the builder; it runs at loadScene below. The stars, buttons,
        // window and callback are all filled in there, before the first frame runs.
        game.engine().scenes().registerScene("prompt", [this](engine::Scene& scene) {
            auto* root = scene.createObject("Prompt");
            prompt = root->addComponent<RateUsPannelHandler>();
            for (int i = 0; i < 5; ++i) prompt->stars.push_back(scene.createObject("Star", &root->transform()));
            prompt->rateUsButton = scene.createObject("Rate", &root->transform());
            prompt->notNowButton = scene.createObject("NotNow", &root->transform());
            prompt->thanksToRateUsWindow = scene.createObject("Thanks", &root->transform());
            prompt->thanksToRateUsWindow->setActive(false);
            prompt->handBackToLevel = [this] { ++handedBack; };
        });
        game.engine().scenes().loadScene("prompt");
        game.frames(2);
    }
    // Counts the stars that are switched on; each true adds one.
    int starsShown() {
        int n = 0;
        for (auto& s : prompt->stars) n += s->activeSelf();
        return n;
    }
};

TEST_F(RatePromptTest, FewerThanFourStarsCloseAfterTheThanksAndOpenNothing) {
    EXPECT_EQ(starsShown(), 0);
    EXPECT_FALSE(prompt->rateUsButton->activeSelf());
    prompt->StarClicked(3);
    EXPECT_EQ(starsShown(), 3);
    EXPECT_TRUE(prompt->rateUsButton->activeSelf());
    prompt->RateUsButtonClicked();
    EXPECT_TRUE(prompt->thanksToRateUsWindow->activeSelf());
    // 1.9 seconds and then 0.2 more fall on either side of the two seconds for which the thanks
    // stay up: still open at 1.9, closed at 2.1.
    game.seconds(1.9);
    EXPECT_TRUE(prompt->gameObject().activeSelf());
    game.seconds(0.2);
    EXPECT_FALSE(prompt->gameObject().activeSelf());
    EXPECT_FALSE(prompt->thanksToRateUsWindow->activeSelf());
    EXPECT_EQ(handedBack, 1);
    // The key must be missing altogether, not just zero: a low rating does not mark the game as
    // rated.
    EXPECT_FALSE(prefs().hasKey("IsRated"));
    EXPECT_FALSE(game.console().contains("Open URL"));
}

TEST_F(RatePromptTest, FourStarsOpenTheStorePageAfterTwoSecondsAndMarkTheGameRated) {
    // Four is the lowest rating that opens the store page; the test above covers three.
    prompt->StarClicked(4);
    prompt->RateUsButtonClicked();
    game.seconds(1.9);
    EXPECT_FALSE(game.console().contains("Open URL"));
    game.seconds(0.2);
    EXPECT_TRUE(game.console().contains("Open URL: https://play.google.com/store/apps/details?id=com.skywaystunts.game"));
    EXPECT_EQ(prefs().getInt("IsRated"), 1);
    EXPECT_EQ(handedBack, 1);
    // Shown again, the prompt starts over.
    prompt->gameObject().setActive(true);
    // No frame runs after the prompt is switched on, so the stars have to be cleared by the
    // activation itself, not by a later update.
    EXPECT_EQ(prompt->givenStars, 0);
    EXPECT_EQ(starsShown(), 0);
    prompt->NotNowButtonClicked();
    // Declining hands control back at once, without the two-second wait, which brings the count
    // from one to two.
    EXPECT_EQ(handedBack, 2);
}

TEST_F(MenuTest, LayoutHelpersFitTheirPieces) {
    engine::Image* image = nullptr;
    HeightAndWidthMatcher* matcher = nullptr;
    SettingUIScale* scaler = nullptr;
    engine::GameObject *scaled = nullptr, *reference = nullptr;
    // The builder writes to the test's local variables by reference, which works because the scene
    // is loaded while they still exist.
    game.engine().scenes().registerScene("layout", [&](engine::Scene& scene) {
        auto* canvas = engine::ui::createCanvas(scene);
        auto* parent = engine::ui::createRect(canvas->transform(), "Parent", engine::ui::Place::center({500, 300}));
        image = engine::ui::createImage(parent->transform(), "Picture", engine::ui::Place::center({80, 120}), {1, 1, 1, 1});
        matcher = image->gameObject().addComponent<HeightAndWidthMatcher>();
        scaled = scene.createObject("Scaled");
        reference = scene.createObject("Reference");
        auto* marker = scene.createObject("Marker");
        scaler = marker->addComponent<SettingUIScale>();
        scaler->objectToScale = scaled;
        scaler->referenceObjectTransform = reference;
    });
    game.engine().scenes().loadScene("layout");
    game.frames(2);
    auto* rect = image->gameObject().getComponent<engine::RectTransform>();
    // The picture starts at 80 by 120 in a parent of 500 by 300. Its width becomes 300, the
    // parent's height, while its own height stays 120.
    EXPECT_EQ(rect->sizeDelta, glm::vec2(300, 120));
    EXPECT_TRUE(image->preserveAspect);
    EXPECT_TRUE(matcher->isSetted);
    // The parent's height drops from 300 to 200, so a matcher that still followed it would now
    // give a width of 200.
    find("Canvas/Parent")->getComponent<engine::RectTransform>()->sizeDelta = {500, 200};
    game.frames(2);
    EXPECT_EQ(rect->sizeDelta, glm::vec2(300, 120)) << "set once";

    // The corner marker against its reference: grow inside, shrink outside, nothing on a line.
    struct Case {
        SettingUIScale::ScaleType type;
        glm::vec2 marker;
        float step;  // +1 grow, -1 shrink, 0 nothing
    };
    using T = SettingUIScale::ScaleType;
    // For BottomLeft, inside means both coordinates are positive; for TopRight, both are negative.
    // One coordinate on the wrong side is enough to shrink, and a zero leaves the scale alone.
    for (const Case& c : {Case{T::BottomLeft, {1, 1}, 1}, Case{T::BottomLeft, {1, -1}, -1}, Case{T::BottomLeft, {-1, 1}, -1},
                          Case{T::BottomLeft, {-1, -1}, -1}, Case{T::BottomLeft, {0, 1}, 0}, Case{T::TopRight, {-1, -1}, 1},
                          Case{T::TopRight, {1, 1}, -1}, Case{T::TopRight, {1, -1}, -1}, Case{T::TopRight, {-1, 0}, 0}}) {
        scaler->scaleType = c.type;
        scaler->_enabled = true;
        scaler->transform().setPosition({c.marker, 0});
        // The scale goes back to 1 for each case so that steps do not add up. One frame then makes
        // one step of 0.01: 1.01 for grow, 0.99 for shrink, 1 for nothing.
        scaled->transform().setLocalScale(glm::vec3(1));
        game.frames(1);
        EXPECT_FLOAT_EQ(scaled->transform().localScale().x, 1 + 0.01f * c.step) << c.marker.x << "," << c.marker.y;
    }
    scaler->_enabled = false;
    scaled->transform().setLocalScale(glm::vec3(1));
    game.frames(1);
    EXPECT_FLOAT_EQ(scaled->transform().localScale().x, 1);
}

}  // namespace
