// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// The loading screen, sound owner, screen conversions and the network check on the real loop.
#include <gtest/gtest.h>

#include "engine/ui/widgets.h"
#include "src/core/connectivity_checker.h"
#include "src/core/scene_loader.h"
#include "src/core/screen_metrics.h"
#include "src/core/sound_manager.h"
#include "src/core/utility.h"
#include "tests/support/test_game.h"

using namespace skyway;
using skyway::test::HeadlessGame;

namespace {

// A loading screen in a "menu" scene loading "level", which takes `levelLoadSeconds` to load.
struct LoadingScreenTest : ::testing::Test {
    // Registers both scenes, shows the menu and runs one frame. The scene builder fills in screen
    // and loader, so tests may use them only after this call.
    void build(float levelLoadSeconds, bool withLabel = true) {
        auto& scenes = game.engine().scenes();
        scenes.registerScene("menu", [this, withLabel](engine::Scene& s) {
            screen = s.createObject("LoadingScreen");
            loader = screen->addComponent<SceneLoader>();
            loader->sceneName_s = "level";
            loader->executeInStart = true;
            loader->waitTimeToLoad = 5;
            loader->loadingBar_I = s.createObject("Bar", &screen->transform())->addComponent<engine::Image>();
            // Without the label the loader's text pointer is left unset, which checks that the bar
            // works alone.
            if (withLabel)
                loader->loadingValue_T = s.createObject("Value", &screen->transform())->addComponent<engine::Text>();
        });
        scenes.registerScene("level", [](engine::Scene& s) { s.createObject("Track"); }, levelLoadSeconds);
        scenes.loadScene("menu");
        game.frames(1);
        // Taken after the first frame, so times measured from here can differ from the loader's
        // own count by about a frame.
        shownAt = game.engine().clock().time();
    }
    bool levelActive() { return game.engine().scenes().activeSceneName() == "level"; }
    // Runs until the level takes over; returns the game time since the screen was shown.
    double runUntilLevel() {
        game.runUntil([&] { return levelActive(); }, 2000);
        return game.engine().clock().time() - shownAt;
    }

    HeadlessGame game;
    // These point to objects of the menu scene and own nothing; they must not be used once the
    // level has taken over.
    engine::GameObject* screen = nullptr;
    SceneLoader* loader = nullptr;
    double shownAt = 0;
};

TEST_F(LoadingScreenTest, QuickSceneWaitsForTheMinimumTimeAndTheTap) {
    build(1.0f);
    // The label counts the time since the screen showed, in per cent of the five seconds, by this
    // test's own clock (it may lag a frame behind it).
    auto percentAt = [](double seconds) { return "LOADING...     " + std::to_string(static_cast<int>(seconds / 5 * 100)) + "%"; };
    for (double until : {0.5, 1.3, 2.2, 3.9}) {
        // Each wait is worked out from the time already elapsed, so whole-frame overshoot does not
        // add up from one round to the next.
        game.seconds(until - (game.engine().clock().time() - shownAt));
        const double shown = game.engine().clock().time() - shownAt;
        const std::string label = loader->loadingValue_T->text;
        // One per cent lasts 0.05 s, or three frames at 60 a second, so a one-frame lag can change
        // the label by at most one step.
        EXPECT_TRUE(label == percentAt(shown) || label == percentAt(shown - 1.0 / 60)) << label << " at " << shown << " s";
    }
    game.seconds(6 - (game.engine().clock().time() - shownAt));  // past 5 s, no tap yet
    // Fatal, because the checks below read the loader, which belongs to the menu scene.
    ASSERT_FALSE(levelActive());
    // The count stops at exactly the minimum even though about six seconds have passed, which
    // keeps the bar and label from going beyond full.
    EXPECT_FLOAT_EQ(loader->sceneLoaderEnabledTime, 5.0f);
    EXPECT_FLOAT_EQ(loader->loadingBar_I->fillAmount, 1.0f);
    const std::string frozen = loader->loadingValue_T->text;
    EXPECT_EQ(frozen, "LOADING...     100%") << "the label ends full, with the bar";
    loader->TapToContinue();
    game.frames(1);
    EXPECT_FALSE(levelActive()) << "the tap allows activation in the next frame";
    game.frames(1);
    EXPECT_TRUE(levelActive());
}

TEST_F(LoadingScreenTest, PresetPermissionTakesOverInTheFirstFramePastTheMinimum) {
    build(1.0f);
    // Stands in for the tap. The level needs only one second to load, so the five-second minimum
    // decides when it takes over.
    loader->autoLoadNextSceneOnComplete = true;
    const double took = runUntilLevel();
    EXPECT_GT(took, 5.0);
    EXPECT_LT(took, 5.0 + 3.0 / 60) << "allowed in the first frame past 5 s, active in the next";
}

TEST_F(LoadingScreenTest, SlowSceneKeepsTheBarFullUntilItIsReady) {
    build(8.0f, /*withLabel=*/false);
    // The tap comes before both the minimum time and the end of loading. It has to be remembered,
    // since no second tap follows.
    loader->TapToContinue();
    // 6.5 s lies between the five-second minimum and the eight-second load, so only the unfinished
    // load can be holding the level back.
    game.seconds(6.5);
    EXPECT_FALSE(levelActive());
    EXPECT_FLOAT_EQ(loader->loadingBar_I->fillAmount, 1.0f);
    const double took = runUntilLevel();
    EXPECT_GT(took, 8.0);
    EXPECT_LT(took, 8.0 + 3.0 / 60);
}

TEST_F(LoadingScreenTest, ShowingTheScreenAgainRestartsAtZero) {
    // A load of 100 s keeps the level from taking over while the screen is hidden and shown.
    build(100.0f);
    game.seconds(3);
    EXPECT_GT(loader->sceneLoaderEnabledTime, 2.9f);
    screen->setActive(false);
    screen->setActive(true);
    // No frame runs after the screen is shown again, so the reset must happen during activation
    // itself, not in a later update.
    EXPECT_EQ(loader->sceneLoaderEnabledTime, 0.0f);
}

// The getM functions go from the 1280 x 720 layout to the screen and the getR functions go back.
// At the initial size both factors are 1, so only the checks after the resize can tell the
// directions apart.
TEST(ScreenMetricsTest, ReferenceLayoutMapsOntoTheScreen) {
    HeadlessGame game;  // 1280 x 720
    EXPECT_FLOAT_EQ(ScreenMetrics::getMWidth(1280), static_cast<float>(engine::Screen::width()));
    EXPECT_FLOAT_EQ(ScreenMetrics::getRHeight(static_cast<float>(engine::Screen::height())), 720.0f);
    static_cast<engine::NullWindow&>(game.engine().window()).resize({2400, 1080});
    // 640 * 2400 / 1280 = 1200. Below, 2400 screen pixels map back to 1280, and 360 * 1080 / 720 =
    // 540.
    EXPECT_FLOAT_EQ(ScreenMetrics::getMWidth(640), 1200.0f);
    EXPECT_FLOAT_EQ(ScreenMetrics::getRWidth(2400), 1280.0f);
    EXPECT_FLOAT_EQ(ScreenMetrics::getMHeight(360), 540.0f);

    auto* a = game.world().createObject("A");
    auto* b = game.world().createObject("B");
    auto* collider = b->addComponent<engine::BoxCollider2D>();
    // The lists may hold a null entry, as here, or an object without a collider, as in the next
    // call. ButtonsOff deactivates the whole object, while CollidersOff disables the collider
    // component.
    ScreenMetrics::ButtonsOff({a, nullptr}, false);
    ScreenMetrics::CollidersOff({a, b}, false);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(collider->enabled());
}

TEST(SoundManagerTest, OneOwnerPlaysMusicAndOverlappingEffects) {
    HeadlessGame game;
    auto* first = game.world().createObject("Sound")->addComponent<SoundManager>();
    first->LoadDefaultClips();
    auto* copy = game.world().createObject("Sound2");
    copy->addComponent<SoundManager>();
    EXPECT_EQ(SoundManager::instance, first);
    game.frames(1);
    // The second owner's whole object is removed within a frame, not just its component.
    EXPECT_EQ(game.world().find("Sound2"), nullptr);

    first->ChangeBGAudioSource(first->mainMenuClip);
    // The same effect is started twice with no frame between, and both starts must count: a second
    // pickup is not swallowed by the first.
    first->PlayOneShotClip(first->coinPickClip);
    first->PlayOneShotClip(first->coinPickClip);
    first->SetSoundFx(0.25f);
    EXPECT_EQ(game.audio().timesPlayed("mainMenuClip"), 1);
    EXPECT_EQ(game.audio().timesPlayed("coinPickClip"), 2);
    EXPECT_TRUE(first->bgAudioSource->isPlaying());
    EXPECT_FLOAT_EQ(first->soundsAudioSource->volume(), 0.25f);
    EXPECT_FALSE(game.console().contains("not found in assets/sounds")) << "every clip ships";
}

TEST(ConnectivityTest, ASecondCheckWhileBusyIsDroppedAndLoopbackAnswers) {
    HeadlessGame game;
    auto* checker = game.world().createObject("Net")->addComponent<ConnectivityChecker>();
    // Loopback answers without a network, so the result does not depend on the machine's
    // connection.
    checker->pingTarget = "127.0.0.1";
    int calls = 0;
    bool result = false;
    auto action = [&](bool ok, engine::Ping&) {
        ++calls;
        result = ok;
    };
    checker->CheckInternetConnection(action);
    checker->CheckInternetConnection(action);
    // Longer than the time-out, so a queued second check or a late time-out report would raise the
    // call count above one.
    game.seconds(1.5);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(result);
    EXPECT_FALSE(checker->busy);
    // The timer has to be back at zero together with the busy flag, or the next check would start
    // with part of its time used up.
    EXPECT_EQ(checker->tempTime, 0.0f);
}

// Runs that must stay on this machine (every test and headless run) ping its loopback; the
// player's own run pings the public server of the settings.
TEST(ConnectivityTest, ThePingTargetIsTheSettingOnlyInThePlayersOwnRun) {
    {
        // The block destroys this game before the second engine is created, so the two never exist
        // together.
        HeadlessGame game;
        auto* checker = game.world().createObject("Net")->addComponent<ConnectivityChecker>();
        EXPECT_EQ(checker->pingTarget, "127.0.0.1");
    }
    skyway::test::TempFolder data;
    engine::EngineOptions options;
    options.dataFolder = data.path();
    // The engine is built directly to turn this option off. The test only reads the target: it
    // starts no check and runs no frame.
    options.thisMachineOnly = false;
    engine::Engine engine(options);
    auto* checker = engine.world().createObject("Net")->addComponent<ConnectivityChecker>();
    EXPECT_EQ(checker->pingTarget, engine.appSettings().value("pingTarget", std::string()));
    EXPECT_NE(checker->pingTarget, "127.0.0.1");
}

TEST(ConnectivityTest, APingThatNeverAnswersFailsAfterTheTimeOut) {
    HeadlessGame game;
    auto* checker = game.world().createObject("Net")->addComponent<ConnectivityChecker>();
    int calls = 0;
    // Starts as true so that the final false can only have come from the callback.
    bool result = true;
    checker->CheckPing("not-an-address", [&](bool ok, engine::Ping&) {
        ++calls;
        result = ok;
    });
    // The two waits bracket the time-out: nothing is reported by 0.9 s, and one failure has
    // arrived by 1.1 s.
    game.seconds(0.9);
    EXPECT_EQ(calls, 0);
    game.seconds(0.2);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(result);
}

TEST(UtilityTest, TwoFingersReadAsNoTouch) {
    HeadlessGame game;
    auto& input = game.engine().input();
    input.touchBegin(0, {10, 20});
    EXPECT_TRUE(Utility::isTouchedDown());
    EXPECT_EQ(Utility::getPositionVector3(1), glm::vec3(10, 20, 0));
    // A second finger hides the first one as well: the position becomes zero for every index tried
    // instead of staying at the first touch.
    input.touchBegin(1, {30, 40});
    EXPECT_FALSE(Utility::isTouched());
    EXPECT_FALSE(Utility::isTouchedDown());
    EXPECT_EQ(Utility::getPositionVector3(1), glm::vec3(0));
    EXPECT_EQ(Utility::getPositionVector3(0), glm::vec3(0));
    EXPECT_EQ(Utility::getPositionVector3(2), glm::vec3(0));
    EXPECT_EQ(Utility::isClicked_2D(), nullptr);
}

}  // namespace
