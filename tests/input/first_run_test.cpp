// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// A new player with nothing but a keyboard, or nothing but a game controller, on the real SDL window:
// first launch, the two questions, the menus, a level driven to the finish and back to the menu, every
// press an SDL event as the system sends it (key events pushed on SDL's queue; SDL's virtual joystick
// for the controller, no hardware). With SKYWAY_TEST_DRAW set the run is drawn too (run it with
// DISPLAY set to watch it in a window).
#include <cstdlib>
#include <functional>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/platform/sdl_window.h"
#include "engine/render/gl_renderer.h"
#include "engine/ui/navigation.h"
#include "engine/ui/selectables.h"
#include "sdk/ads/ad_mediation.h"
#include "src/core/stored_keys.h"
#include "src/gameplay/game_manager.h"
#include "src/scenes/boot_scene.h"
#include "src/ui/reward_entry.h"
#include "tests/support/test_game.h"

using namespace engine;
using skyway::test::TempFolder;

namespace {

enum class Hands { Keyboard, Controller };

class FirstRunTest : public ::testing::TestWithParam<Hands> {
protected:
    void SetUp() override {
        if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) GTEST_SKIP() << SDL_GetError();
        joystickUp_ = true;
        if (GetParam() == Hands::Controller) {
            SDL_VirtualJoystickDesc desc{};
            desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
            desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
            desc.naxes = SDL_CONTROLLER_AXIS_MAX;
            desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
            desc.name = "Virtual Pad";
            const int index = SDL_JoystickAttachVirtualEx(&desc);
            if (index < 0) GTEST_SKIP() << "no virtual joystick: " << SDL_GetError();
            pad_ = SDL_JoystickOpen(index);
            padIndex_ = index;
        }
        auto window = SdlWindow::open();
        if (!window) GTEST_SKIP() << "no window: " << SDL_GetError();
        Backends backends;
        if (std::getenv("SKYWAY_TEST_DRAW")) backends.renderer = std::make_unique<GlRenderer>(*window);
        backends.window = std::move(window);
        EngineOptions options;
        options.fixedFrameTime = 1.0f / 60;
        options.dataFolder = data_.path();
        options.threadedSceneBuilds = false;
        options.languages = std::vector<std::string>{"en"};
        engine_ = std::make_unique<Engine>(options, std::move(backends));
        // No network for a test: the ad configuration stays unfetched.
        engine_->reachability().setOverride(Reachability::NotReachable);
        skyway::registerGameScenes(engine_->scenes());
        skyway::RewardEntry::forgetAutoOpen();  // a new player's first day, whichever test ran before
    }
    void TearDown() override {
        engine_.reset();
        sdk::AdMediation::shared().reset();
        if (pad_) SDL_JoystickClose(pad_);
        if (padIndex_ >= 0) SDL_JoystickDetachVirtual(padIndex_);
        if (joystickUp_) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine_->runFrame();
    }
    bool runUntil(const std::function<bool()>& done, int most) {
        for (int i = 0; i < most && !done(); ++i) engine_->runFrame();
        return done();
    }
    static void key(SDL_Keycode k, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = k;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(k);
        SDL_PushEvent(&e);
    }
    // A key or a button pressed for a few frames, as a finger or a thumb does.
    void tap(SDL_Keycode k, SDL_GameControllerButton b) {
        hold(k, b, true);
        frames(3);
        hold(k, b, false);
        frames(3);
    }
    void hold(SDL_Keycode k, SDL_GameControllerButton b, bool down) {
        if (GetParam() == Hands::Keyboard) key(k, down);
        else SDL_JoystickSetVirtualButton(pad_, b, down ? 1 : 0);
    }
    void press() { tap(SDLK_RETURN, SDL_CONTROLLER_BUTTON_A); }
    void back() { tap(SDLK_ESCAPE, SDL_CONTROLLER_BUTTON_B); }
    void throttle(bool down) {
        if (GetParam() == Hands::Keyboard) key(SDLK_w, down);
        else SDL_JoystickSetVirtualAxis(pad_, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, down ? 32767 : 0);
    }
    std::string focused() {
        auto* f = UiNavigation::of(*engine_).focused();
        return f ? f->gameObject().path() : "<none>";
    }
    bool shown(const std::string& path) {
        auto* o = engine_->world().findByPath(path);
        return o && o->activeInHierarchy();
    }

    TempFolder data_;
    ConsoleCapture console_;
    std::unique_ptr<Engine> engine_;
    SDL_Joystick* pad_ = nullptr;
    int padIndex_ = -1;
    bool joystickUp_ = false;
};

TEST_P(FirstRunTest, FromFirstLaunchToAFinishedLevelAndBack) {
    engine_->scenes().loadScene("boot");
    frames(6);
    ASSERT_EQ(engine_->input().controllerCount(), GetParam() == Hands::Controller ? 1 : 0);
    ASSERT_TRUE(shown("Consent/Panel"));
    EXPECT_EQ(focused(), "Consent/Panel/Dialog/Allow");
    press();
    ASSERT_TRUE(runUntil([&] { return engine_->scenes().activeSceneName() == "home"; }, 200));
    frames(4);
    EXPECT_EQ(focused(), "Canvas/PolicyPanel/Panel/Accept");
    press();
    // The first day's reward waits on the calendar: claimed, then Back closes it.
    frames(12);
    ASSERT_TRUE(shown("Canvas/DailyRewardsPanel/Dialog"));
    EXPECT_EQ(focused(), "Canvas/DailyRewardsPanel/Dialog/Panel/Claim");
    const int coins = engine_->preferences().getInt(skyway::keys::kCoins);
    press();
    frames(12);
    EXPECT_GT(engine_->preferences().getInt(skyway::keys::kCoins), coins);
    back();
    frames(4);
    ASSERT_FALSE(shown("Canvas/DailyRewardsPanel/Dialog"));
    const char* steps[][2] = {
        {"Canvas/MainPanel/Play", "Canvas/ModePanel"},
        {"Canvas/ModePanel/MegaRamps", "Canvas/VehicleSelectionPanel"},
        {"Canvas/VehicleSelectionPanel/Continue", "Canvas/LevelSelectionPanel"},
        {"Canvas/LevelSelectionPanel/Levels/Content/Level 1", "Canvas/LoadingPanel"},
    };
    for (const auto& [focus, next] : steps) {
        SCOPED_TRACE(focus);
        frames(12);
        EXPECT_EQ(focused(), focus);
        press();
        ASSERT_TRUE(shown(next));
    }
    frames(120);
    press();  // the loading screen's tap
    ASSERT_TRUE(runUntil([&] { return skyway::GameManager::instance && skyway::GameManager::instance->levelReady(); }, 200));
    auto* gm = skyway::GameManager::instance;
    // W or the right trigger, held down: throttle from GO to the finish.
    throttle(true);
    ASSERT_TRUE(runUntil([&] { return gm->gameState != skyway::GameState::Start; }, 60 * 60));
    ASSERT_EQ(gm->gameState, skyway::GameState::Complete);
    throttle(false);
    ASSERT_TRUE(runUntil([&] { return shown("Canvas/MissionCompletePanel/Panel/LevelCompleteButtons"); }, 60 * 30));
    frames(2);
    back();  // Back on the complete panel: home
    ASSERT_TRUE(runUntil([&] { return engine_->scenes().activeSceneName() == "home"; }, 60));
    frames(3);
    EXPECT_TRUE(shown("Canvas/MainPanel"));
    EXPECT_EQ(engine_->preferences().getInt(skyway::keys::kRiveRaduLevelsUnlocked), 1);
}

INSTANTIATE_TEST_SUITE_P(Hands, FirstRunTest, ::testing::Values(Hands::Keyboard, Hands::Controller),
                         [](const auto& info) { return info.param == Hands::Keyboard ? "Keyboard" : "Controller"; });

}  // namespace
