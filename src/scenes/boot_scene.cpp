// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/scenes/boot_scene.h"

#include "engine/engine.h"
#include "src/ads/ad_services.h"
#include "src/analytics/game_analytics_controller.h"
#include "src/core/connectivity_checker.h"
#include "src/core/data_container.h"
#include "src/core/database_manager.h"
#include "src/core/keep_across_scenes.h"
#include "src/core/sound_manager.h"
#include "src/core/stored_keys.h"
#include "src/core/toast.h"
#include "src/garage/saved_build.h"
#include "src/localization/localization_manager.h"
#include "src/retention/notification_manager.h"
#include "src/scenes/driving_scene.h"
#include "src/scenes/home_scene.h"
#include "src/scenes/showcase_scene.h"
#include "src/scenes/test_track_scene.h"
#include "src/ui/consent_panel.h"
#include "src/ui/settings.h"

namespace skyway {

namespace {

// Goes on to the first playable scene once the services are up and the consent question (asked on
// the first run) has been answered.
class BootLoader : public engine::Component {
public:
    std::string nextScene;
    const char* typeName() const override { return "BootLoader"; }

protected:
    void start() override {
        restoreControlScheme();
        // A purchase the game was killed in the middle of reaches the vehicle's record file now.
        engine::Engine& engine = engine::Engine::current();
        settlePendingRecords(engine.preferences(), engine.dataFolder());
    }
    void update() override {
        if (loading_ || engine::Engine::current().preferences().getInt(keys::kIsConsentSetted) == 0) return;
        loading_ = true;
        engine::Engine::current().scenes().loadScene(nextScene);
    }

private:
    bool loading_ = false;
};

}  // namespace

void buildPersistentServices(engine::Scene& scene) {
    auto* store = scene.createObject("DatabaseManager");
    auto* database = store->addComponent<DatabaseManager>();
    database->moreGamesURL = engine::Engine::current().appSettings().value("moreGamesURL", std::string());
    database->privacyPolicyURL = engine::Engine::current().appSettings().value("privacyPolicyURL", std::string());
    store->addComponent<Data_Container>()->keepAcrossScenes = true;

    auto* sound = scene.createObject("SoundManager");
    sound->addComponent<SoundManager>()->LoadDefaultClips();

    auto* network = scene.createObject("ConnectivityChecker");
    network->addComponent<ConnectivityChecker>();
    network->addComponent<KeepAcrossScenes>();

    auto* localization = scene.createObject("LocalizationManager");
    localization->addComponent<LocalizationManager>()->keepAcrossScenes = true;

    // Every setting as the player left it, from the first frame on (a level started from the
    // command line included).
    auto* settings = scene.createObject("SettingsKeeper");
    settings->addComponent<SettingsKeeper>();
    settings->addComponent<KeepAcrossScenes>();

    buildToast(scene, true, [] { return localized("Could not open the page"); });
}

void buildGameServices(engine::Scene& scene) {
    buildPersistentServices(scene);
    buildAdServices(scene, AdsSettings::load(engine::Engine::current().assetsFolder()));
    auto* analytics = scene.createObject("GameAnalyticsController");
    analytics->addComponent<GameAnalyticsController>();
    analytics->addComponent<KeepAcrossScenes>();
    // The notification manager first: its start (which clears what earlier runs left) comes before
    // the retention caller's in the same frame.
    auto* notifications = scene.createObject("NotificationManager");
    notifications->addComponent<sdk::NotificationsManager>();
    notifications->addComponent<NotificationManager>();
    scene.createObject("DailyRetentionCaller")->addComponent<DailyRetentionCaller>();
    buildConsentQuestion(scene);
}

namespace {
std::string firstPlayableScene = homeSceneName;
}

void setFirstPlayableScene(std::string name) { firstPlayableScene = std::move(name); }

void startLevelAfterBoot(const LevelChoice& choice) {
    GameManager::runChoice = choice;
    setFirstPlayableScene(drivingSceneName);
}

void registerGameScenes(engine::SceneManager& scenes) {
    scenes.registerScene("boot", [](engine::Scene& scene) {
        buildGameServices(scene);
        scene.createObject("BootLoader")->addComponent<BootLoader>()->nextScene = firstPlayableScene;
    });
    registerHomeScene(scenes);
    registerShowcaseScene(scenes);
    scenes.registerScene("testtrack", buildTestTrackScene);
    registerDrivingScene(scenes);
}

}  // namespace skyway
