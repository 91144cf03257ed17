// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// Rewarded video on the real loop: dispatch switches and spacing on the game clock, the adapter's
// loading, back-off and events, and the payout crossing from the SDK's thread to the main thread.
#include <cmath>

#include "tests/ads/ads_fixture.h"

using namespace skyway;
using skyway::test::AdsFixture;
using skyway::test::AdsGame;

namespace {

struct RewardedVideoTest : AdsFixture {
    // Asks for a video until one is shown; returns whether it was.
    bool requestUntilShown() {
        // Normally takes two rounds: the first request finds nothing loaded and starts a load, two
        // frames bring the result in, and the second request shows the video. Five rounds bound
        // the loop when the spacing or a failing load keeps a video from showing.
        for (int i = 0; i < 5 && !sdk().isShowingVideo(); ++i) {
            dispatcher->ShowRewardedAd();
            frames(2);
        }
        return sdk().isShowingVideo();
    }
    bool videoWatched() {
        // Looks for the dismissal line anywhere in the console so far, so it can be relied on once
        // per test: after a second video it would be satisfied by the first one's line.
        return until([&] { return !sdk().isShowingVideo() && game.console().contains("Rewarded ad dismissed"); });
    }
};

TEST_F(RewardedVideoTest, FirstRequestLoadsAndTheNextOneShowsThePaidVideo) {
    buildAds();
    EXPECT_FALSE(adapter->rewardedInitializedLocally) << "nothing is loaded at start-up";
    EXPECT_EQ(sdk().loadRequestCount(), 0);

    dispatcher->ShowRewardedAd();  // first frame after start: the clock is above 0, spacing passes
    EXPECT_TRUE(adapter->rewardedInitializedLocally);
    EXPECT_TRUE(adapter->isRewardedInProgress);
    EXPECT_EQ(sdk().loadRequestCount(), 1);
    EXPECT_FALSE(sdk().isShowingVideo());
    frames(2);
    EXPECT_EQ(game.console().count("Rewarded ad loaded"), 1);
    EXPECT_FALSE(adapter->isRewardedInProgress);

    const int before = coins();
    dispatcher->ShowRewardedAd();
    ASSERT_TRUE(sdk().isShowingVideo());
    EXPECT_FLOAT_EQ(dispatcher->lastTimeRewardedAdCalled, static_cast<float>(now()));
    ASSERT_TRUE(videoWatched());
    // The reward crosses to the main thread as queued work, so the payout can come a frame after
    // the video is seen to end.
    frames(2);
    EXPECT_EQ(store.payouts, 1);
    EXPECT_EQ(coins(), before + store.gift);
    for (const char* line : {"Rewarded ad displayed", "Rewarded ad revenue paid", "Rewarded ad received reward",
                             "Rewarded ad dismissed", "Reward Received"})
        EXPECT_EQ(game.console().count(line), 1) << line;
    EXPECT_EQ(sdk().loadRequestCount(), 2) << "the dismissal loads the next video at once";
    EXPECT_TRUE(adapter->IsRewardedAdAvailable());
}

TEST_F(RewardedVideoTest, RewardRaisedOnTheSdkThreadIsPaidOnTheMainThreadInTheNextFrameOnce) {
    buildAds();
    ASSERT_TRUE(requestUntilShown());
    // The video ends on the SDK's thread while no frame runs.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Only the SDK's thread makes progress here. Pumping frames instead would let the payout
    // through, and the check that nothing was paid inside the call-back would have nothing left to
    // show. The deadline keeps a lost event from hanging the run.
    while (!game.console().contains("Rewarded ad received reward") && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    sdk().waitUntilIdle();
    ASSERT_TRUE(game.console().contains("Rewarded ad received reward"));
    EXPECT_EQ(store.payouts, 0) << "never paid inside the call-back";
    EXPECT_GE(game.engine().mainThread().pendingCount(), 1u);

    const int64_t frameOfCallback = game.engine().clock().frameCount();
    game.engine().runFrame();
    EXPECT_EQ(store.payouts, 1);
    EXPECT_EQ(store.paidInFrame, frameOfCallback + 1);
    EXPECT_EQ(store.paidOn, std::this_thread::get_id());
    frames(30);
    EXPECT_EQ(store.payouts, 1);
}

TEST_F(RewardedVideoTest, AReplacedAdapterLeavesNoSecondPayoutBehind) {
    // The first adapter registers its handlers with the SDK, which keeps them for good, then goes.
    buildAds();
    dispatcher->ShowRewardedAd();
    frames(2);
    game.world().destroy(&adapter->gameObject());
    frames(1);
    ASSERT_EQ(ApplovinAdsController::Instance(), nullptr);

    auto* second = game.world().createObject("ApplovinAdsController")->addComponent<ApplovinAdsController>();
    second->mediationSdkKey = test::kTestSdkKey;
    second->RewardedAdUnitId = "rewarded-unit";
    frames(1);
    // The fixture's pointer still refers to the destroyed component, so it has to be moved before
    // anything uses it again.
    adapter = second;
    ASSERT_TRUE(requestUntilShown());
    ASSERT_TRUE(videoWatched());
    frames(2);
    EXPECT_EQ(store.payouts, 1);
    EXPECT_EQ(game.console().count("Rewarded ad dismissed"), 1) << "the gone adapter handles nothing";
}

TEST_F(RewardedVideoTest, ClosingTheVideoEarlyPaysNothingAndLoadsTheNext) {
    buildAds();
    auto settings = test::fastMediation();
    // Long enough that the video can't reach its end during the test, so closeVideo() is what ends
    // it.
    settings.videoSeconds = 60;
    sdk().configure(settings);
    ASSERT_TRUE(requestUntilShown());
    const int loads = sdk().loadRequestCount();
    sdk().clickVideo();
    sdk().closeVideo();
    frames(3);
    EXPECT_EQ(game.console().count("Rewarded ad clicked"), 1);
    EXPECT_EQ(game.console().count("Rewarded ad dismissed"), 1);
    EXPECT_FALSE(game.console().contains("Rewarded ad received reward"));
    EXPECT_EQ(store.payouts, 0);
    EXPECT_EQ(sdk().loadRequestCount(), loads + 1);
}

TEST_F(RewardedVideoTest, DispatchSpacingRunsOnTheGameClockAndPausesWithIt) {
    buildAds();
    ASSERT_TRUE(requestUntilShown());
    const double shownAt = dispatcher->lastTimeRewardedAdCalled;
    ASSERT_TRUE(videoWatched());
    frames(2);
    ASSERT_TRUE(adapter->IsRewardedAdAvailable()) << "the next video is ready";
    const int loads = sdk().loadRequestCount();

    // Moves to 29 s after the showing, however long the video took: shown at 0.1 and now at 0.6,
    // it runs 28.5 s more.
    game.seconds(29 - (now() - shownAt));
    dispatcher->ShowRewardedAd();
    EXPECT_FALSE(sdk().isShowingVideo()) << "29 s after the last video";
    EXPECT_EQ(sdk().loadRequestCount(), loads);

    engine::Time::setTimeScale(0);
    game.seconds(120);
    dispatcher->ShowRewardedAd();
    EXPECT_FALSE(sdk().isShowingVideo()) << "paused: the game clock stood still";
    engine::Time::setTimeScale(1);

    // The clock stood at 29 s after the showing, so this makes 30.05 s, just past the spacing of
    // 30. If the 120 paused seconds had counted, the request before this one would already have
    // shown the video.
    game.seconds(1.05);
    dispatcher->ShowRewardedAd();
    EXPECT_TRUE(sdk().isShowingVideo()) << "more than 30 s of game time later";
}

TEST(RewardedVideoEntryPoints, SwitchesSpacingAndNetworkDecideWhetherAnythingIsAsked) {
    struct Case {
        const char* name;
        bool rewardedSwitch;
        float delay;
        bool reachable;
        double clock;  // game time of the request
        bool asks;     // the request reaches the adapter (which starts a load)
    };
    // The delay-60 rows fit a last showing taken to be at -30 s: at 29.9 the gap is 59.9, too
    // short, and at 31 it is 61. By the same sum 0.1 gives 30.1 against a delay of 30, so a first
    // request right after start isn't held back.
    const Case cases[] = {
        {"defaults, first frames", true, 30, true, 0.1, true},
        {"switched off", false, 30, true, 100, false},
        {"delay 60, no video yet, 29 s", true, 60, true, 29.9, false},
        {"delay 60, no video yet, 31 s", true, 60, true, 31, true},
        {"no network", true, 30, false, 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each entry point gets its own game, because a load started by one would change what the
        // next one finds.
        for (int entry = 0; entry < 4; ++entry) {
            AdsGame fixture;
            fixture.buildAds(c.rewardedSwitch);
            fixture.dispatcher->rewardedAdDelayTime = c.delay;
            fixture.game.engine().reachability().setOverride(
                c.reachable ? engine::Reachability::ViaLocalAreaNetwork : engine::Reachability::NotReachable);
            fixture.game.seconds(c.clock - fixture.now());
            auto* object = fixture.game.world().createObject("Button");
            // Hidden at first so that adding the component in case 3 doesn't ask yet; the
            // setActive(true) below is the showing that does. Cases 0 to 2 call a method directly
            // while the object is still inactive.
            object->setActive(false);
            auto* caller = object->addComponent<AdCaller>();
            switch (entry) {
                case 0: caller->ShowRewardedAd(); break;
                case 1: caller->ShowRewardedAdWithNo(3); break;
                case 2: caller->ShowRewardedAdWithNo(7); break;
                case 3: object->addComponent<skyway::ShowRewardedAd>(); break;
            }
            object->setActive(true);  // the entry component asks when its object is shown
            EXPECT_EQ(fixture.sdk().loadRequestCount(), c.asks ? 1 : 0) << "entry point " << entry;
            EXPECT_EQ(caller->IsInternetAvailable(), c.reachable);
        }
    }
}

TEST_F(RewardedVideoTest, FailedLoadsBackOffOnTheGameClockUntilOneSucceeds) {
    auto failing = test::fastMediation();
    failing.fillRate = 0;
    sdk().configure(failing);
    buildAds();

    std::vector<double> loadTimes;
    // Notes the game time of each frame in which the load count rose, until the list holds `count`
    // entries in total, not `count` new ones. It can give up at maxFrames, so check the size
    // before indexing.
    auto runUntilLoads = [&](size_t count, int maxFrames) {
        for (int i = 0; i < maxFrames && loadTimes.size() < count; ++i) {
            const int before = sdk().loadRequestCount();
            frame();
            if (sdk().loadRequestCount() > before) loadTimes.push_back(now());
        }
    };
    dispatcher->ShowRewardedAd();
    // This load was started by the call above, outside runUntilLoads(), so its time is entered by
    // hand.
    loadTimes.push_back(now());
    // Paused for a while in the middle: the back-off waits with the game clock.
    runUntilLoads(4, 100000);
    // Four loads are recorded, so the pause falls in the fourth wait, the 16 s one. If the
    // back-off went on during the pause, that gap would come out shorter than 16 s of game time.
    engine::Time::setTimeScale(0);
    frames(600);
    EXPECT_EQ(loadTimes.size(), 4u);
    engine::Time::setTimeScale(1);
    runUntilLoads(9, 100000);
    ASSERT_EQ(loadTimes.size(), 9u);
    // The wait is 2 to the power of the attempt, capped at 64: the sixth failure reaches the cap,
    // and the seventh and eighth stay on it.
    const double expected[] = {2, 4, 8, 16, 32, 64, 64, 64};
    for (size_t i = 0; i < 8; ++i) {
        const double gap = loadTimes[i + 1] - loadTimes[i];
        // A retry must not come early, but may be up to three frames of 1/60 s late, since the
        // clock moves only in whole frames.
        EXPECT_GE(gap, expected[i]) << "after failure " << i + 1;
        EXPECT_LE(gap, expected[i] + 3.0 / 60) << "after failure " << i + 1;
    }
    // Nine loads but eight failures: the ninth load started in the last frame run, and its result
    // hasn't been handled yet. The attempt count goes on rising past the 64 s cap.
    EXPECT_EQ(game.console().count("Rewarded ad failed to load with error code: NoFill"), 8);
    EXPECT_EQ(adapter->rewardedRetryAttempt, 8);

    // One success resets the count: the next failure waits 2 s again.
    sdk().configure(test::fastMediation());
    runUntilLoads(10, 100000);
    frames(1);
    EXPECT_EQ(adapter->rewardedRetryAttempt, 0);
    // Set before the video is asked for: the one already loaded still plays, while the load
    // started by its dismissal fails.
    sdk().configure(failing);
    ASSERT_TRUE(requestUntilShown());
    ASSERT_TRUE(videoWatched());  // the dismissal has just started the next load, which fails
    loadTimes = {now()};
    runUntilLoads(2, 100000);
    ASSERT_EQ(loadTimes.size(), 2u);
    EXPECT_GE(loadTimes[1] - loadTimes[0], 2.0);
    EXPECT_LE(loadTimes[1] - loadTimes[0], 2.0 + 3.0 / 60);
    EXPECT_EQ(adapter->rewardedRetryAttempt, 1);
}

TEST_F(RewardedVideoTest, DisplayFailureLogsItsCodeAndChecksAgainAtOnce) {
    auto settings = test::fastMediation();
    settings.displayErrorCode = static_cast<int>(sdk::AdErrorCode::AdDisplayFailed);
    sdk().configure(settings);
    buildAds();
    dispatcher->ShowRewardedAd();
    frames(2);
    const int loads = sdk().loadRequestCount();
    // Taken before two further frames run, so a stamp set when the failure comes in would not
    // match it.
    const double askedAt = now();
    dispatcher->ShowRewardedAd();
    frames(2);
    EXPECT_EQ(game.console().count("Rewarded ad failed to display with error code: AdDisplayFailed"), 1);
    EXPECT_EQ(sdk().loadRequestCount(), loads + 1);
    EXPECT_FLOAT_EQ(dispatcher->lastTimeRewardedAdCalled, static_cast<float>(askedAt))
        << "the showing is stamped when it is asked for, though the SDK then failed to display";
    EXPECT_EQ(store.payouts, 0);
}

TEST_F(RewardedVideoTest, ALoadCallThatRaisesLeavesTheAdapterWaitingForGood) {
    buildAds();
    // Emptied after start-up, so it is the load call that fails. The adapter has set
    // isRewardedInProgress by then and the flag stays set, so the second request doesn't reach the
    // load call: the error is logged once and no load is counted.
    adapter->RewardedAdUnitId = "";
    dispatcher->ShowRewardedAd();
    frames(2);
    EXPECT_TRUE(game.console().contains("The rewarded ad unit id is empty"));
    EXPECT_TRUE(adapter->isRewardedInProgress);
    // Well past the spacing of 30 s, which therefore can't be what stops the second request.
    game.seconds(60);
    dispatcher->ShowRewardedAd();
    EXPECT_EQ(sdk().loadRequestCount(), 0);
    EXPECT_EQ(game.console().count("The rewarded ad unit id is empty"), 1);
}

TEST_F(RewardedVideoTest, WithoutAStartedSdkNothingIsLoadedAndTheKeyIsNeverLogged) {
    auto& scene = game.world().activeScene();
    buildPersistentServices(scene);
    dispatcher = scene.createObject("ShowAdsController")->addComponent<ShowAdsController>();
    dispatcher->showRewardedAdsFlag = true;
    adapter = scene.createObject("ApplovinAdsController")->addComponent<ApplovinAdsController>();
    const std::string badKey = "secret-but-malformed-key";
    // The scene is built by hand rather than with buildAds() so that this key is in place before
    // the frames in which the adapter starts.
    adapter->mediationSdkKey = badKey;
    adapter->RewardedAdUnitId = "rewarded-unit";
    frames(3);
    EXPECT_FALSE(sdk().isInitialized());
    EXPECT_TRUE(game.console().contains("the SDK key is missing or malformed"));
    EXPECT_FALSE(adapter->IsRewardedAdAvailable());
    EXPECT_FALSE(adapter->rewardedInitializedLocally);
    EXPECT_EQ(sdk().loadRequestCount(), 0);

    auto* debugButton = scene.createObject("Debugger")->addComponent<ShowMediationDebugger>();
    debugButton->ShowMediationDebuggerClicked();
    EXPECT_EQ(sdk().debuggerOpenCount(), 1) << "opens with no video loaded";
    EXPECT_TRUE(game.console().contains("Mediation debugger: no video loaded"));
    // Runs last, so lines logged by the failed start and by the debugger button are searched too.
    for (const auto& line : game.console().lines()) EXPECT_EQ(line.text.find(badKey), std::string::npos) << line.text;
}

}  // namespace

namespace {

TEST(RewardedVideoEntryPoints, TheDrivingScreensPromoPanelIsHiddenEveryTimeItsHolderIsShown) {
    test::HeadlessGame game;
    auto* panel = game.world().createObject("CustomGamePlayNative");
    auto* holder = game.world().createObject("GamePlayScreen");
    // Hidden while the component is added, because the panel is assigned only after addComponent()
    // returns and the first showing has to find it set.
    holder->setActive(false);
    holder->addComponent<ShouldGamePlayNativeBeShown>()->customGamePlayNativePanel = panel;
    // Two showings, since work done only at the component's first start would pass the first and
    // fail the second. The panel is switched on again each time so that the hiding can be seen,
    // and no frame is run in between, so it has to happen within setActive(true) itself.
    for (int shown = 0; shown < 2; ++shown) {
        panel->setActive(true);
        holder->setActive(true);
        EXPECT_FALSE(panel->activeSelf()) << "showing " << shown + 1;
        holder->setActive(false);
    }
}

}  // namespace
