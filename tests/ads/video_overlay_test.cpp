// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// The stand-in SDK's on-screen video, driven through the real loop with scripted input: countdown on
// real time, reward at the end, skipping by the close button or the back key, and an overlay that
// goes away in the middle of a video.
#include <sstream>

#include "engine/input/input_script.h"
#include "engine/ui/style.h"
#include "engine/ui/ui_system.h"
#include "sdk/ads/ad_video_overlay.h"
#include "tests/ads/ads_fixture.h"

using namespace skyway;
using sdk::AdVideoOverlay;
using skyway::test::AdsFixture;

namespace {

struct VideoOverlayTest : AdsFixture {
    void SetUp() override {
        buildAds();
        auto settings = test::fastMediation();
        settings.videoSeconds = 3;
        sdk().configure(settings);
        overlay = game.world().createObject("AdVideoOverlay")->addComponent<AdVideoOverlay>();
        frame();
    }
    // Asks for a video (any spacing long past) until the overlay plays one.
    bool requestUntilPlaying() {
        for (int i = 0; i < 5 && overlay->state() != AdVideoOverlay::State::Playing; ++i) {
            dispatcher->lastTimeRewardedAdCalled = -1000;
            dispatcher->ShowRewardedAd();
            frames(2);
        }
        return overlay->state() == AdVideoOverlay::State::Playing;
    }
    // Runs `script` (frame numbers counted from the next frame) and a few frames more.
    void play(const std::string& script) {
        const long next = static_cast<long>(game.engine().clock().frameCount()) + 1;
        std::istringstream lines(script);
        std::ostringstream text;
        long frame;
        for (std::string rest; lines >> frame && std::getline(lines, rest);) text << '@' << next + frame << rest << '\n';
        std::string error;
        auto parsed = engine::InputScript::parse(text.str(), error);
        ASSERT_TRUE(parsed) << error;
        game.engine().setInputScript(std::move(*parsed));
        frames(4);
    }

    AdVideoOverlay* overlay = nullptr;
};

TEST_F(VideoOverlayTest, AVideoWatchedToTheEndCountsDownOnRealTimeThenPaysAndCloses) {
    // The game's interface, which the video covers while it plays.
    engine::UiDrawList gameInterface;
    auto& renderer = game.engine().renderer();
    renderer.setUiDrawList(&gameInterface);
    ASSERT_FALSE(overlay->isVisible());
    ASSERT_TRUE(requestUntilPlaying());
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_EQ(overlay->countdownText(), "Reward in 3");
    EXPECT_EQ(renderer.uiDrawList(), &overlay->drawList());
    EXPECT_FALSE(overlay->drawList().empty());

    // A paused game doesn't stop the video.
    engine::Time::setTimeScale(0);
    game.seconds(1.5);
    EXPECT_EQ(overlay->countdownText(), "Reward in 2");
    EXPECT_EQ(overlay->state(), AdVideoOverlay::State::Playing);
    engine::Time::setTimeScale(1);
    EXPECT_EQ(store.payouts, 0);

    game.seconds(2);
    EXPECT_EQ(overlay->state(), AdVideoOverlay::State::Rewarded);
    EXPECT_EQ(overlay->countdownText(), "Reward earned!");
    frames(3);
    EXPECT_EQ(store.payouts, 1);
    EXPECT_EQ(game.console().count("Rewarded ad received reward"), 1);

    game.seconds(overlay->rewardCardSeconds);
    EXPECT_EQ(overlay->state(), AdVideoOverlay::State::Hidden);
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_EQ(renderer.uiDrawList(), &gameInterface) << "the game's interface is back";
    EXPECT_EQ(store.payouts, 1);
    renderer.setUiDrawList(nullptr);
}

TEST_F(VideoOverlayTest, SkippingByCloseButtonOrBackKeyPaysNothing) {
    struct Way {
        const char* name;
        const char* script;
    };
    const Way ways[] = {
        // A press on the picture is a click on the advert; the one on the close button (top right) skips.
        {"close button", "0 pointer_down 640 360\n1 pointer_up 640 360\n2 pointer_down 1200 660\n3 pointer_up 1200 660"},
        {"back key", "0 key_tap Escape"},
    };
    int dismissed = 0;
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        ASSERT_TRUE(requestUntilPlaying());
        play(way.script);
        EXPECT_EQ(overlay->state(), AdVideoOverlay::State::Hidden);
        EXPECT_FALSE(sdk().isShowingVideo());
        EXPECT_EQ(game.console().count("Rewarded ad dismissed"), ++dismissed);
        game.seconds(4);  // longer than the video: nothing arrives late
        frames(2);
        EXPECT_EQ(store.payouts, 0);
        EXPECT_FALSE(game.console().contains("Rewarded ad received reward"));
    }
    EXPECT_EQ(game.console().count("Rewarded ad clicked"), 1);
}

TEST_F(VideoOverlayTest, AnOverlayGoneMidVideoEndsItAndLaterVideosPlayWithoutIt) {
    ASSERT_TRUE(requestUntilPlaying());
    game.world().destroy(&overlay->gameObject());
    frames(3);
    EXPECT_FALSE(sdk().isShowingVideo()) << "closed, not left showing for good";
    EXPECT_EQ(sdk().presenter(), nullptr);
    // The game's own interface (the services' toast) is drawn again, not the overlay's.
    engine::UiSystem* ui = engine::UiSystem::find(game.engine());
    EXPECT_EQ(game.engine().renderer().uiDrawList(), ui ? &ui->drawList() : nullptr);
    EXPECT_EQ(store.payouts, 0);

    // The SDK plays the next one out by itself.
    sdk().configure(test::fastMediation());
    dispatcher->lastTimeRewardedAdCalled = -1000;
    dispatcher->ShowRewardedAd();
    frames(2);
    ASSERT_TRUE(sdk().isShowingVideo());
    ASSERT_TRUE(until([&] { return store.payouts == 1; }));
}

TEST_F(VideoOverlayTest, TheMediationDebuggerShowsOnTheOverlayButNeverOverAVideo) {
    engine::GameObject* canvas = engine::ui::createCanvas(game.world().activeScene());
    engine::Button* debug = engine::ui::createButton(canvas->transform(), "Debugger", "Debugger",
                                                     engine::ui::Place::center({300, 100}));
    auto* button = debug->gameObject().addComponent<ShowMediationDebugger>();
    EXPECT_EQ(button->_button, debug);
    play("0 click Canvas/Debugger");
    EXPECT_EQ(overlay->state(), AdVideoOverlay::State::Debugger);
    EXPECT_NE(overlay->messageText().find("no video loaded"), std::string::npos) << overlay->messageText();
    play("0 key_tap Escape");
    EXPECT_FALSE(overlay->isVisible());

    ASSERT_TRUE(requestUntilPlaying());
    button->ShowMediationDebuggerClicked();
    EXPECT_EQ(overlay->state(), AdVideoOverlay::State::Playing);
    EXPECT_EQ(sdk().debuggerOpenCount(), 2);
}

}  // namespace
