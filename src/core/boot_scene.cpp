/*
 * Registers the game's scenes as builder functions and holds the builders for the boot and demo
 * scenes. The boot builder creates the long-lived services first and then a loader component,
 * whose start step moves on to the scene named in it, here "demo". The demo needs none of those
 * services: it puts turning shapes on a turntable and counts down on the console. The showcase
 * scene is registered along with them but built elsewhere.
 */
#include "src/core/boot_scene.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/platform/console.h"
#include "src/core/connectivity_checker.h"
#include "src/core/data_container.h"
#include "src/core/database_manager.h"
#include "src/core/keep_across_scenes.h"
#include "src/core/sound_manager.h"
#include "src/core/static_objects.h"
#include "src/showcase/showcase_scene.h"

namespace skyway {

namespace {

// Goes on to the first playable scene once the services are up.
class BootLoader : public engine::Component {
public:
    // Filled in by the boot builder after addComponent returns, so it can't be read before the
    // start step.
    std::string nextScene;
    const char* typeName() const override { return "BootLoader"; }

protected:
    void start() override { engine::Engine::current().scenes().loadScene(nextScene); }
};

// The demo: a few shapes turning on a turntable and a countdown on the console, to show the loop runs.
class Turntable : public engine::Component {
public:
    float degreesPerSecond = 45;
    const char* typeName() const override { return "Turntable"; }

protected:
    // Scaling by the frame time keeps the speed independent of the frame rate: at 45 degrees per
    // second a frame of 0.02 s turns the object by 0.9 degrees.
    void update() override { transform().rotate({0, degreesPerSecond * engine::Time::deltaTime(), 0}); }
};

class DemoCountdown : public engine::Component {
public:
    const char* typeName() const override { return "DemoCountdown"; }

protected:
    void start() override { startSequence(Countdown()); }

private:
    engine::Sequence Countdown() {
        for (int i = 3; i > 0; --i) {
            engine::Console::info("demo: " + std::to_string(i));
            // Waits after each number, so "GO" follows "1" by one wait as well, three waits after
            // the start.
            co_await StaticObjects::waitOneSecond;
        }
        engine::Console::info("demo: GO");
    }
};

void buildDemo(engine::Scene& scene) {
    auto* table = scene.createObject("Turntable");
    table->addComponent<Turntable>();
    for (int i = 0; i < 5; ++i) {
        auto* shape = scene.createObject("Shape" + std::to_string(i), &table->transform());
        // Spreads five shapes evenly round a circle of radius 3, 72 degrees apart. Shape 1 lands
        // at about x 0.93, z 2.85.
        const float angle = i * 6.2831853f / 5;
        shape->transform().setLocalPosition({std::cos(angle) * 3, 0.5f, std::sin(angle) * 3});
        // Speeds run from 90 to 170 degrees per second. The shapes are children of the table, so
        // its own turning carries them round as well.
        shape->addComponent<Turntable>()->degreesPerSecond = 90 + 20 * i;
    }
    scene.createObject("Countdown")->addComponent<DemoCountdown>();
}

}  // namespace

// Adds no loader, so calling it alone sets up the services without leaving the scene.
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
    // ConnectivityChecker::awake does nothing to outlive a scene change, so this second component
    // is there for that.
    network->addComponent<KeepAcrossScenes>();
}

void registerGameScenes(engine::SceneManager& scenes) {
    scenes.registerScene("boot", [](engine::Scene& scene) {
        buildPersistentServices(scene);
        scene.createObject("BootLoader")->addComponent<BootLoader>()->nextScene = "demo";
    });
    scenes.registerScene("demo", buildDemo);
    registerShowcaseScene(scenes);
}

}  // namespace skyway
