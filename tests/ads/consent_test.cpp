// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// The consent question on the real loop and the real preferences store, over first and later runs.
#include "engine/platform/window.h"
#include "src/ads/set_user_access_value_for_ad_networkds.h"
#include "tests/ads/ads_fixture.h"

using namespace skyway;
using skyway::test::HeadlessGame;
using skyway::test::TempFolder;

namespace {

struct ConsentTest : ::testing::Test {
    ConsentTest() { sdk::AdMediation::shared().reset(test::fastMediation()); }
    ~ConsentTest() override { sdk::AdMediation::shared().reset(); }

    // A run of the game on the same data folder: the consent component with its panel, and an
    // adapter whose retry schedule runs on the game clock.
    void run() {
        game = std::make_unique<HeadlessGame>(test::HeadlessOptions{1.0f / 60, data.path()});
        auto& scene = game->world().activeScene();
        panel = scene.createObject("ConsentPanel");
        panel->setActive(false);
        // Set up as the scene editor would, before the component wakes.
        auto* object = scene.createObject("Consent");
        object->setActive(false);
        consent = object->addComponent<SetUserAccessValueForAdNetworkds>();
        consent->consentPanelToEnable = panel;
        object->setActive(true);
        game->frames(1);
    }
    engine::Preferences& prefs() { return game->engine().preferences(); }

    TempFolder data;
    std::unique_ptr<HeadlessGame> game;
    engine::GameObject* panel = nullptr;
    SetUserAccessValueForAdNetworkds* consent = nullptr;
};

TEST_F(ConsentTest, FirstRunHoldsTheGameUntilTheAnswerWhichLaterRunsReapply) {
    run();
    EXPECT_TRUE(static_cast<engine::NullWindow&>(game->engine().window()).keepScreenOn()) << "the screen never dims";
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_FALSE(sdk::AdMediation::shared().userConsent().has_value());
    // The clock, and every wait on it, stands still while the question is open.
    int ticks = 0;
    struct Ticker : engine::Component {
        int* ticks;
        engine::Sequence Tick() {
            for (;;) {
                co_await engine::WaitSeconds{1};
                ++*ticks;
            }
        }
    };
    auto* ticker = game->world().createObject("Ticker")->addComponent<Ticker>();
    ticker->ticks = &ticks;
    ticker->startSequence(ticker->Tick());
    const double clock = game->engine().clock().time();
    game->seconds(10);
    EXPECT_EQ(game->engine().clock().time(), clock);
    EXPECT_EQ(ticks, 0);

    consent->SetConsentToNo();
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(prefs().getInt("IsConsentSetted"), 1);
    EXPECT_EQ(prefs().getInt("ConsentValue", -1), 0);
    EXPECT_EQ(sdk::AdMediation::shared().userConsent(), false);
    game->seconds(1.5);
    EXPECT_EQ(ticks, 1);

    // Later runs tell the SDK the stored answer while the component is created, and ask nothing.
    for (int later = 0; later < 2; ++later) {
        sdk::AdMediation::shared().reset(test::fastMediation());
        run();
        EXPECT_FALSE(panel->activeSelf());
        EXPECT_EQ(engine::Time::timeScale(), 1);
        EXPECT_EQ(sdk::AdMediation::shared().userConsent(), false);
        EXPECT_EQ(prefs().getInt("ConsentValue", -1), 0);
    }
}

TEST_F(ConsentTest, AnAnswerWithoutAStoredValueCountsAsConsent) {
    {
        engine::Preferences store(data.path() / "preferences.sqlite");
        store.setInt("IsConsentSetted", 1);
    }
    run();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_EQ(sdk::AdMediation::shared().userConsent(), true);
    EXPECT_EQ(prefs().getInt("ConsentValue", -1), 1);
}

TEST_F(ConsentTest, SwitchingTheComponentOffWhileAskingLetsTheGameRun) {
    run();
    ASSERT_EQ(engine::Time::timeScale(), 0);
    consent->setEnabled(false);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_EQ(prefs().getInt("IsConsentSetted"), 0) << "nothing was answered";
    consent->setEnabled(true);
    consent->SetConsentToYes();
    EXPECT_EQ(sdk::AdMediation::shared().userConsent(), true);
    EXPECT_EQ(prefs().getInt("ConsentValue", -1), 1);
}

}  // namespace
