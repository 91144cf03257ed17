// skyway: the game, its headless runs and its developer commands.
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/options.h"
#include "engine/engine.h"
#include "engine/platform/console.h"
#include "engine/ui/ui_system.h"
#include "sdk/ads/ad_mediation.h"
#include "src/gameplay/autopilot.h"
#include "src/gameplay/test_track_level.h"
#include "src/scenes/boot_scene.h"

namespace {

int runGame(const app::Options& options) {
    engine::EngineOptions engineOptions;
    engineOptions.headless = options.headless;
    engineOptions.fixedFrameTime = options.fixedFrameTime;
    engineOptions.dataFolder = options.dataFolder;
    engineOptions.testing = options.testing;
    if (!options.assetsFolder.empty()) engineOptions.assetsFolder = options.assetsFolder;
    if (options.headless && engineOptions.fixedFrameTime <= 0) engineOptions.fixedFrameTime = 1.0f / 60.0f;

    engine::Engine engine(engineOptions, app::makeBackends(options));
    skyway::registerGameScenes(engine.scenes());
    if (options.vehicle >= 0) skyway::TestTrack::startVehicle = static_cast<int>(options.vehicle);
    if (options.level >= 0) {
        // Straight into the level after boot, for this run only: the save keeps the player's choice.
        skyway::LevelChoice choice{static_cast<int>(options.mode), static_cast<int>(options.level), std::nullopt};
        if (options.vehicle >= 0) choice.vehicle = static_cast<int>(options.vehicle);
        skyway::startLevelAfterBoot(choice);
    }
    if (options.autopilot) skyway::startAutopilot(engine);
    if (!options.scriptFile.empty()) {
        std::string error;
        auto script = engine::InputScript::load(options.scriptFile, error);
        if (!script) {
            engine::Console::error("Script " + options.scriptFile + ": " + error);
            return 2;
        }
        engine.setInputScript(std::move(*script));
    }
    const std::string first = options.scene.empty() ? "boot" : options.scene;
    if (!engine.scenes().hasScene(first)) {
        engine::Console::error("Unknown scene '" + first + "'");
        return 2;
    }
    bool listed = false;
    if (options.listWidgetsFrame > 0) {
        // Printed just before that frame is drawn, when everything it will show is in place.
        engine.addBeforeRenderHook([&engine, &listed, at = options.listWidgetsFrame] {
            if (engine.clock().frameCount() != at) return;
            engine::UiSystem* ui = engine::UiSystem::find(engine);
            const auto ids = ui ? ui->pressableWidgetIds() : std::vector<std::string>{};
            std::cout << "pressable widgets at frame " << at << ": " << ids.size() << "\n";
            for (const auto& id : ids) std::cout << id << "\n";
            std::cout.flush();
            listed = true;
        });
    }
    long lastFrame = options.frames;
    if (lastFrame < 0 && options.listWidgetsFrame > 0) lastFrame = options.listWidgetsFrame;
    engine.scenes().loadScene(first);
    engine.runFrame();  // the first frame builds the first scene
    const long frames = 1 + engine.run(lastFrame < 0 ? -1 : lastFrame - 1);
    if (options.listWidgetsFrame > 0 && !listed)
        engine::Console::error("The run ended before frame " + std::to_string(options.listWidgetsFrame) +
                               "; no widgets listed");
    if (!options.screenshotFile.empty() && !engine.renderer().saveScreenshot(options.screenshotFile)) return 1;
    if (options.headless) {
        char line[256];
        std::snprintf(line, sizeof line, "headless run: %ld frames, %.2f s game time, scene \"%s\", %d errors", frames,
                      engine.clock().time(), engine.scenes().activeSceneName().c_str(), engine::Console::errorCount());
        engine::Console::info(line);
    }
    return 0;
}

// The autopilot's run: the game, then (once it has shut down and nothing else can print) the one
// result line.
int runAutopilot(const app::Options& options) {
    const int status = runGame(options);
    if (status != 0) return status;
    sdk::AdMediation::shared().reset();  // no late event from the stand-in's thread after the line
    const auto result = skyway::Autopilot::result.value_or(skyway::AutopilotResult{false, 0, 0, 0, "stopped"});
    std::cout.flush();
    std::cerr.flush();
    std::cout << skyway::autopilotResultLine(result, static_cast<int>(options.mode), static_cast<int>(options.level))
              << std::endl;
    return result.complete ? 0 : 3;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && app::isCommand(args[0])) return app::runCommand(args);

    app::Options options;
    std::string error;
    if (!app::parseOptions(args, options, error)) {
        std::cerr << "error: " << error << " (see skyway --help)\n";
        return 2;
    }
    if (options.help) {
        std::cout << app::usage();
        return 0;
    }
    if (options.version) {
        std::cout << "Skyway Stunts " << SKYWAY_VERSION << "\n";
        return 0;
    }
    return options.autopilot ? runAutopilot(options) : runGame(options);
}
