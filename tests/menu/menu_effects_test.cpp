// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// What the menu adds around its panels: the Play button's beat, the titles' gradients, the park
// turning behind the main menu, the settings' developer aids and the store's connectivity check,
// on the real menu scene.
#include <chrono>
#include <cmath>
#include <thread>

#include "sdk/ads/ad_mediation.h"
#include "src/core/connectivity_checker.h"
#include "src/core/database_manager.h"
#include "src/core/stored_keys.h"
#include "src/garage/customization_manager.h"
#include "src/garage/saved_build.h"
#include "src/scenes/menu_backdrop.h"
#include "src/vehicles/vehicle_look.h"
#include "src/ui/ui_effects.h"
#include "tests/menu/menu_fixture.h"

namespace skyway::test {
namespace {

struct MenuEffectsTest : MenuTest {
    void home() {
        answeredBefore();
        boot();
        ASSERT_EQ(scene(), "home");
    }
    float playScale() { return find("Canvas/MainPanel/Play")->transform().localScale().x; }
    float pivotYaw() {
        const glm::vec3 f = find("MenuBackdrop/menu/menu/podium")->transform().forward();
        return glm::degrees(std::atan2(f.x, f.z));
    }
    PodiumVehicle* podium() {
        auto* stand = find("MenuBackdrop/menu/menu/podium/PodiumVehicle");
        return stand ? stand->getComponent<PodiumVehicle>() : nullptr;
    }
    // The name of the rim mounted on the podium vehicle's front axle, or "" when none is.
    std::string podiumRim() {
        engine::GameObject* car = podium() ? podium()->display() : nullptr;
        engine::Transform* axle = car ? car->transform().find("WheelFront") : nullptr;
        return axle && axle->childCount() > 0 ? axle->child(0)->gameObject().name : "";
    }
    glm::vec3 podiumPaint() {
        engine::GameObject* car = podium() ? podium()->display() : nullptr;
        engine::MaterialRef paint = car ? vehiclePaint(*car) : nullptr;
        return paint ? glm::vec3(paint->color()) : glm::vec3(-1);
    }
    void saveRecord(int vehicle, glm::vec3 paint, int rim) {
        const auto catalogue = loadVehicleCatalogue(game.engine().assetsFolder() / kVehicleCatalogueFile);
        ASSERT_TRUE(catalogue);
        const std::string file = catalogue->vehicles[static_cast<size_t>(vehicle)].fileName;
        ASSERT_TRUE(saveBuild(prefs(), game.engine().dataFolder(), file, PlayerData(file, paint.r, paint.g, paint.b, rim)));
    }
};

// The beat: first at 2 s, then every 5 s, a short swell of the button; nothing while the main
// panel is away.
TEST_F(MenuEffectsTest, ThePlayButtonBeatsEveryFiveSecondsFromTwo) {
    const double start = engine::Time::time();
    home();
    auto* beat = find("Canvas/MainPanel/Play")->getComponent<WaitAndAnimate>();
    ASSERT_NE(beat, nullptr);
    float largest = 1;
    while (engine::Time::time() - start < 1.9) game.frames(1);
    EXPECT_EQ(beat->firedCount(), 0);
    while (engine::Time::time() - start < 2.7) {
        game.frames(1);
        largest = std::max(largest, playScale());
    }
    EXPECT_EQ(beat->firedCount(), 1);
    EXPECT_GT(largest, 1.05f) << "it swells";
    EXPECT_NEAR(playScale(), 1, 1e-4) << "and settles back";
    ASSERT_TRUE(click("Canvas/MainPanel/Play"));  // the mode panel covers the main one
    while (engine::Time::time() - start < 7.5) game.frames(1);
    EXPECT_EQ(beat->firedCount(), 1) << "no beat while hidden";
    ASSERT_TRUE(click("Canvas/ModePanel/Back"));
    while (engine::Time::time() - start < 12.5) game.frames(1);
    EXPECT_EQ(beat->firedCount(), 2) << "the next one, on time";
}

TEST_F(MenuEffectsTest, TitlesCarryGradients) {
    home();
    for (const char* title : {"Canvas/MainPanel/Title", "Canvas/SettingsPanel/Panel/Title", "Canvas/VehicleSelectionPanel/Title",
                              "Canvas/PaintStudioPanel/Title"})
        EXPECT_NE(find(title)->getComponent<TextGradient>(), nullptr) << title;
    EXPECT_NE(find("Canvas/MainPanel/Subtitle")->getComponent<TextGradient2>(), nullptr);
    // The drawn title runs from the light top to the deep bottom colour.
    game.frames(1);
    const auto* gradient = find("Canvas/MainPanel/Title")->getComponent<TextGradient>();
    EXPECT_EQ(gradient->StartColor, glm::u8vec4(255, 236, 150, 255));
}

// The podium turns by itself behind the main menu and a drag across the menu turns it further.
TEST_F(MenuEffectsTest, ThePodiumTurnsBehindTheMainMenu) {
    home();
    const float before = pivotYaw();
    game.seconds(2);
    const float idle = pivotYaw() - before;
    EXPECT_GT(idle, 3) << "about 3 degrees a second, the camera easing after the turntable";
    EXPECT_LT(idle, 7);
    const float beforeDrag = pivotYaw();
    play("+1 pointer_move 100 200\n+2 pointer_down 100 200\n+3 pointer_move 200 200\n+4 pointer_move 300 200\n"
         "+5 pointer_up 300 200");
    game.frames(60);
    EXPECT_GT(pivotYaw() - beforeDrag, 30) << "200 pixels: 40 degrees of turn";
}

// The podium shows the current vehicle as its build record has it (paint and rim), and shows the
// choice again when the main menu comes back after the vehicle or its build changed.
TEST_F(MenuEffectsTest, ThePodiumShowsTheCurrentVehicleAsItsBuildHasIt) {
    answeredBefore();
    prefs().setInt(keys::kCurrentVehicle, 5);
    saveRecord(5, {0.1f, 0.8f, 0.25f}, 3);
    home();
    ASSERT_TRUE(podium());
    ASSERT_TRUE(CustomizationManager::instance);
    const auto& rims = CustomizationManager::instance->rimModels;
    ASSERT_GT(rims.size(), 6u);
    EXPECT_EQ(podium()->shownVehicle(), 5);
    EXPECT_NEAR(glm::distance(podiumPaint(), glm::vec3(0.1f, 0.8f, 0.25f)), 0, 1e-5f);
    EXPECT_EQ(podiumRim(), rims[3]->name);
    engine::GameObject* first = podium()->display();

    // Another vehicle and another build while the menu is away: shown once it is back.
    ASSERT_TRUE(click("Canvas/MainPanel/Play"));
    DatabaseManager::instance->SetCurrentVehicle(2);
    saveRecord(2, {0.9f, 0.1f, 0.6f}, 6);
    game.frames(3);
    EXPECT_EQ(podium()->shownVehicle(), 5) << "not while the main menu is away";
    ASSERT_TRUE(click("Canvas/ModePanel/Back"));
    EXPECT_EQ(podium()->shownVehicle(), 2);
    EXPECT_NEAR(glm::distance(podiumPaint(), glm::vec3(0.9f, 0.1f, 0.6f)), 0, 1e-5f);
    EXPECT_EQ(podiumRim(), rims[6]->name);
    EXPECT_NE(podium()->display(), first);
    EXPECT_EQ(find("MenuBackdrop/menu/menu/podium/PodiumVehicle")->transform().childCount(), 1) << "the old one is gone";

    // Nothing changed: the same display stays.
    engine::GameObject* second = podium()->display();
    ASSERT_TRUE(click("Canvas/MainPanel/Play"));
    ASSERT_TRUE(click("Canvas/ModePanel/Back"));
    EXPECT_EQ(podium()->display(), second);
    EXPECT_EQ(errors(), 0);
}

// The developer aids in the settings show only when testing; the debugger button opens the ad
// network's diagnostics screen, the test video asks for a video.
TEST_F(MenuEffectsTest, TheSettingsShowDeveloperAidsOnlyWhenTesting) {
    home();
    game.engine().reachability().setOverride(engine::Reachability::ViaLocalAreaNetwork);
    ASSERT_TRUE(click("Canvas/MainPanel/Settings"));
    EXPECT_FALSE(shown("Canvas/SettingsPanel/Panel/Developer"));
    ASSERT_TRUE(click("Canvas/SettingsPanel/Panel/Back"));
    DatabaseManager::instance->isTesting = true;
    ASSERT_TRUE(click("Canvas/MainPanel/Settings"));
    ASSERT_TRUE(shown("Canvas/SettingsPanel/Panel/Developer"));
    const int opened = sdk::AdMediation::shared().debuggerOpenCount();
    ASSERT_TRUE(click("Canvas/SettingsPanel/Panel/Developer/MediationDebugger"));
    EXPECT_EQ(sdk::AdMediation::shared().debuggerOpenCount(), opened + 1);
    // The ad network's stand-in starts on its own (real-time) clock: wait for it.
    ASSERT_TRUE(game.runUntil([] {
        if (sdk::AdMediation::shared().isInitialized()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return false;
    }, 250));
    const int loads = sdk::AdMediation::shared().loadRequestCount();
    ASSERT_TRUE(click("Canvas/SettingsPanel/Panel/Developer/TestVideo"));
    EXPECT_EQ(sdk::AdMediation::shared().loadRequestCount(), loads + 1) << "no video ready yet: one is loaded";
}

// The store's video button rests while the connectivity check fails and comes back once it passes.
TEST_F(MenuEffectsTest, TheStoresVideoButtonFollowsTheConnectivityCheck) {
    home();
    auto* watch = find("Canvas/StorePanel/Panel/WatchVideo")->getComponent<engine::Button>();
    ConnectivityChecker& checker = *ConnectivityChecker::_instance;
    EXPECT_EQ(checker.pingTarget, "127.0.0.1") << "tests stay on this machine";
    ASSERT_TRUE(click("Canvas/MainPanel/Store"));
    game.seconds(0.5);
    EXPECT_TRUE(watch->interactable);
    ASSERT_TRUE(click("Canvas/StorePanel/Panel/Close"));

    checker.pingTarget = "no-such-host";  // never answers
    ASSERT_TRUE(click("Canvas/MainPanel/Store"));
    EXPECT_TRUE(watch->interactable) << "as it was until the answer";
    game.seconds(1.5);
    EXPECT_FALSE(watch->interactable);
    EXPECT_FALSE(click("Canvas/StorePanel/Panel/WatchVideo"));
    ASSERT_TRUE(click("Canvas/StorePanel/Panel/Close"));
    checker.pingTarget = "127.0.0.1";
    ASSERT_TRUE(click("Canvas/MainPanel/Store"));
    game.seconds(0.5);
    EXPECT_TRUE(watch->interactable);
}

}  // namespace
}  // namespace skyway::test
