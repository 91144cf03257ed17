// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// A driving scene on a small test level, on the real frame loop with real Bullet and the real
// SQLite store. The test vehicle is a plain box on the drive component; tests place it where they
// want it to be (into a coin, a checkpoint, a fall volume, the finish) and let the physics report.
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "engine/ui/widgets.h"
#include "sdk/ads/ad_mediation.h"
#include "src/ads/applovin_ads_controller.h"
#include "src/ads/show_ads_controller.h"
#include "src/analytics/game_analytics_controller.h"
#include "src/core/data_container.h"
#include "src/core/database_manager.h"
#include "src/gameplay/bike_control.h"
#include "src/gameplay/game_manager.h"
#include "src/gameplay/m_car_controller.h"
#include "src/gameplay/rider_animation.h"
#include "src/localization/localization_manager.h"
#include "src/scenes/boot_scene.h"
#include "src/scenes/driven_vehicle.h"
#include "src/scenes/driving_scene.h"
#include "tests/ads/ads_fixture.h"
#include "tests/support/test_game.h"
#include "tests/web/loopback_server.h"

namespace skyway::test {

// Along +Z: spawn at z −6, coins at z 10 and 12, checkpoint A at 20, B at 30, a jump zone at 40,
// two hurdles at x 20, a bumper at x −20, a prop at x 10, the finish at z 60; a fall volume far
// below.
inline nlohmann::json testLevel(int levelTime = 60, int reward = 500, const char* type = "RiveRadu") {
    return {
        {"name", "Test Strip"}, {"levelReward", reward}, {"levelTime", levelTime}, {"levelType", type},
        {"spawnPoint", {{"position", {0, 1, -6}}}},
        {"startPointPos", {{"position", {0, 0, 0}}}},
        {"finishPointPos", {{"position", {0, 0, 60}}}},
        {"checkpoints", {{{"position", {0, 3, 20}}}, {{"position", {0, 3, 30}}}}},
        {"pieces",
         {{{"kind", "road"}, {"position", {0, -0.5, 30}}, {"size", {80, 1, 100}}},
          {{"kind", "coin"}, {"position", {0, 1, 10}}},
          {{"kind", "coin"}, {"position", {0, 1, 12}}},
          {{"kind", "slowMo"}, {"position", {0, 3, 40}}},
          {{"kind", "hurdle"}, {"position", {20, 0.75, 10}}},
          {{"kind", "hurdle"}, {"position", {20, 0.75, 13}}},
          {{"kind", "bumper"}, {"position", {-20, 0.8, 10}}},
          {{"kind", "prop"}, {"position", {10, 0.6, 10}}},
          {{"kind", "fall"}, {"position", {0, -40, 30}}, {"size", {400, 2, 400}}}}},
    };
}

// Vehicle 0 of the catalogue, as the game builds it.
inline engine::GameObject* makeTestVehicle(engine::Scene& scene) {
    static const auto catalogue =
        loadVehicleCatalogue(engine::Engine::current().assetsFolder() / kVehicleCatalogueFile);
    if (!catalogue) return nullptr;
    return buildVehicleTemplate(scene, catalogue->vehicles.at(0));
}

// Vehicle 0's look without physics (what a ghost wears).
inline engine::GameObject* makeTestVehicleLook(engine::Scene& scene) {
    static const auto catalogue =
        loadVehicleCatalogue(engine::Engine::current().assetsFolder() / kVehicleCatalogueFile);
    if (!catalogue) return nullptr;
    return buildVehicleDisplayModel(scene, catalogue->vehicles.at(0), nullptr);
}

// Stored before the scene starts (the menus would have stored them).
struct Start {
    nlohmann::json level = testLevel();
    int levelIndex = 0;
    int mode = 0;     // stored numbering: 0 RiveRadu
    int levels = 15;  // entries of each level list (the test level repeated)
    std::function<void(DatabaseManager&)> prefs = nullptr;
};

class DrivingTest : public ::testing::Test {
protected:
    void SetUp() override { sdk::AdMediation::shared().reset(fastMediation()); }
    void TearDown() override {
        game.reset();
        sdk::AdMediation::shared().reset();
    }

    void start() { start(Start{}); }
    void start(Start s) {
        game = std::make_unique<HeadlessGame>(HeadlessOptions{1.0f / 60, data.path()});
        game->engine().reachability().setOverride(engine::Reachability::ViaLocalAreaNetwork);
        auto& services = game->world().activeScene();
        buildPersistentServices(services);
        // Woken as they were added (outside a scene build), so kept here as a scene build would.
        if (auto* translations = LocalizationManager::instance) game->world().keepAcrossScenes(translations->gameObject());
        // The ad dispatcher and the mediation adapter on the stand-in SDK, and analytics.
        auto* dispatcher = services.createObject("ShowAdsController")->addComponent<ShowAdsController>();
        dispatcher->showRewardedAdsFlag = true;
        game->world().keepAcrossScenes(dispatcher->gameObject());  // it woke as it was added
        auto* adapter = services.createObject("ApplovinAdsController")->addComponent<ApplovinAdsController>();
        adapter->mediationSdkKey = kTestSdkKey;
        adapter->RewardedAdUnitId = "rewarded-unit";
        game->world().keepAcrossScenes(adapter->gameObject());
        auto* analytics = services.createObject("GameAnalyticsController");
        analytics->addComponent<GameAnalyticsController>();
        game->world().keepAcrossScenes(*analytics);
        game->frames(1);
        ASSERT_TRUE(pumpUntil(game->engine(), [] { return sdk::AdMediation::shared().isInitialized(); }));
        db = DatabaseManager::instance;
        ASSERT_NE(db, nullptr);
        db->SetCurrentLevel(s.levelIndex);
        db->SetCurrentMode(s.mode);
        if (s.prefs) s.prefs(*db);
        {
            std::ofstream(levelFile()) << s.level.dump();
        }
        const int levels = s.levels;
        game->engine().scenes().registerScene(drivingSceneName, [this, levels](engine::Scene& scene) {
            DrivingSceneContent content;
            content.vehicleTemplates = [](engine::Scene& sc) { return std::vector<engine::GameObject*>{makeTestVehicle(sc)}; };
            content.vehicleLook = [](engine::Scene& sc, int) { return makeTestVehicleLook(sc); };
            buildDrivingScene(scene, content);
            auto* gm = scene.rootObjects().front()->getComponent<GameManager>();
            gm->riveRaduLevels.assign(levels, levelFile());
            gm->raRizoruLevels.assign(levels, levelFile());
        });
        game->engine().scenes().registerScene("home", [](engine::Scene& scene) { scene.createObject("Menu"); });
        game->engine().scenes().loadScene(drivingSceneName);
        game->frames(1);
        startedAt = game->engine().clock().time();
        ASSERT_NE(GameManager::instance, nullptr);
        ASSERT_TRUE(gm()->levelReady());
    }

    std::filesystem::path levelFile() const { return data / "test_level.json"; }
    GameManager* gm() const { return GameManager::instance; }
    engine::GameObject* car() const { return gm()->bikeObj; }
    M_CarController* rules() const { return car()->getComponent<M_CarController>(); }
    double sinceStart() const { return game->engine().clock().time() - startedAt; }

    // Runs until `t` seconds of game time after the level started.
    void until(double t) {
        ASSERT_TRUE(game->runUntil([&] { return sinceStart() >= t - 1e-6; }, 200000));
    }
    void seconds(double s) { until(sinceStart() + s); }

    // Puts the vehicle at rest at `position` and lets the physics see it.
    void placeCar(glm::vec3 position, int frames = 3) {
        car()->transform().setPosition(position);
        car()->transform().setRotation(glm::quat(1, 0, 0, 0));
        if (auto* body = car()->getComponent<engine::Rigidbody>()) body->setVelocity(glm::vec3(0));
        game->frames(frames);
    }

    // Frames (in real time, as the stand-in SDK times its videos) until `done()`.
    template <class Pred>
    bool untilReal(Pred done) {
        return pumpUntil(game->engine(), [&] {
            sdk::AdMediation::shared().waitUntilIdle();
            return done();
        });
    }
    bool videoPlaying() const { return sdk::AdMediation::shared().isShowingVideo(); }

    // Taps an interface widget by its id (its path of names) in the next frame, as a script does;
    // false when no pressable widget of that id is there.
    bool click(const std::string& id) {
        const int errorsBefore = engine::Console::errorCount();
        std::string error;
        auto script = engine::InputScript::parse(
            "@" + std::to_string(game->engine().clock().frameCount() + 1) + " click " + id + "\n", error);
        if (!script) return false;
        game->engine().setInputScript(std::move(*script));
        game->frames(1);
        return engine::Console::errorCount() == errorsBefore;
    }

    // Presses a keyboard key in the next frame and lets it go in the one after (both run).
    void tapKey(const std::string& key) {
        const long next = static_cast<long>(game->engine().clock().frameCount()) + 1;
        std::string error;
        auto script = engine::InputScript::parse("@" + std::to_string(next) + " key_down " + key + "\n@" +
                                                     std::to_string(next + 1) + " key_up " + key + "\n",
                                                 error);
        ASSERT_TRUE(script) << error;
        game->engine().setInputScript(std::move(*script));
        game->frames(2);
    }

    bool shown(engine::GameObject* object) const { return object && object->activeInHierarchy(); }
    std::string text(engine::Text* label) const { return label ? label->text : "<none>"; }
    RiderAnimation* rider() const { return gm()->bikeScript->rider->getComponent<RiderAnimation>(); }

    TempFolder data;
    std::unique_ptr<HeadlessGame> game;
    DatabaseManager* db = nullptr;
    double startedAt = 0;
};

}  // namespace skyway::test
