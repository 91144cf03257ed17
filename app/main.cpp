// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// skyway: the game, its headless runs and its developer commands.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/options.h"
#include "engine/engine.h"
#include "engine/platform/console.h"
#include "engine/platform/folders.h"
#include "engine/render/model.h"
#include "engine/ui/ui_system.h"
#include "sdk/ads/ad_mediation.h"
#include "src/core/stored_keys.h"
#include "src/gameplay/autopilot.h"
#include "src/gameplay/bike_control.h"
#include "src/gameplay/game_manager.h"
#include "src/gameplay/test_track_level.h"
#include "src/promo/promo_web.h"
#include "src/replay/replay_player.h"
#include "src/replay/run_store.h"
#include "src/scenes/boot_scene.h"
#include "src/scenes/driving_scene.h"
#include "src/vehicles/vehicle_templates.h"

// Brings SDL's own entry point on platforms that need one (Android starts the game through it).
#include <SDL_main.h>

namespace {

// Checks what a run needs before anything starts: the content, a data folder it can write in, the
// script and the chosen vehicle. A run that cannot have them ends here with one message (exit 2).
struct RunSetup {
    std::filesystem::path contentFolder;
    std::filesystem::path dataFolder;
    std::optional<engine::InputScript> script;
};

std::optional<RunSetup> prepareRun(const app::Options& options) {
    RunSetup setup;
    const auto content = engine::findContentFolder(engine::ContentSearch::forThisProgram(options.assetsFolder));
    if (!content.warning.empty()) engine::Console::warning(content.warning);
    if (!content.found) {
        engine::Console::error(content.error);
        return std::nullopt;
    }
    setup.contentFolder = content.folder;

    std::string error;
    const std::filesystem::path wanted =
        options.dataFolder.empty() ? engine::defaultDataFolderPath() : std::filesystem::path(options.dataFolder);
    auto data = engine::prepareDataFolder(wanted, error);
    if (!data) {
        engine::Console::error(error);
        return std::nullopt;
    }
    setup.dataFolder = *data;

    if (!options.scriptFile.empty()) {
        setup.script = engine::InputScript::load(options.scriptFile, error);
        if (!setup.script) {
            engine::Console::error("Script " + options.scriptFile + ": " + error);
            return std::nullopt;
        }
    }

    if (options.vehicle >= 0) {
        const auto catalogue = skyway::loadVehicleCatalogue(setup.contentFolder / skyway::kVehicleCatalogueFile);
        if (!catalogue) {
            engine::Console::error("--vehicle " + std::to_string(options.vehicle) +
                                   ": the vehicle catalogue could not be read");
            return std::nullopt;
        }
        const long count = static_cast<long>(catalogue->vehicles.size());
        if (options.vehicle >= count) {
            engine::Console::error("--vehicle " + std::to_string(options.vehicle) + ": there is no such vehicle (" +
                                   (count > 0 ? "vehicles are 0 to " + std::to_string(count - 1) : "the catalogue is empty") + ")");
            return std::nullopt;
        }
    }
    return setup;
}

// `beforeRun`, when given, sets the engine up once it exists; a non-zero status it returns ends the
// run there with that status.
int runGame(const app::Options& options, const std::function<int(engine::Engine&)>& beforeRun = {}) {
    auto setup = prepareRun(options);
    if (!setup) return 2;

    std::string whyNot;
    auto backends = app::makeBackends(options, setup->contentFolder, setup->dataFolder, whyNot);
    if (!backends) {
        engine::Console::error("No window could be opened: " + whyNot + " (--headless runs without one)");
        return 1;
    }

    engine::EngineOptions engineOptions;
    engineOptions.headless = options.headless;
    engineOptions.fixedFrameTime = options.fixedFrameTime;
    engineOptions.dataFolder = setup->dataFolder;
    engineOptions.assetsFolder = setup->contentFolder;
    engineOptions.testing = options.testing;
    if (options.headless && engineOptions.fixedFrameTime <= 0) engineOptions.fixedFrameTime = 1.0f / 60.0f;
    // Only the player's own run reaches out: headless, scripted and frame-limited runs (tests,
    // screenshots, benchmarks) stay on this machine.
    engineOptions.thisMachineOnly = options.headless || options.frames >= 0 || !options.scriptFile.empty();

    // Nothing is drawn headless: models keep their nodes and bounds, not their vertices.
    if (options.headless) engine::ModelCache::setVertexData(false);
    engine::Engine engine(engineOptions, std::move(*backends));
    if (!options.promoSettingsFile.empty()) skyway::PromoSettings::overrideFile = options.promoSettingsFile;
    if (options.clockOffsetHours != 0)
        engine.wallClock().setOffset(std::chrono::seconds(std::lround(options.clockOffsetHours * 3600.0)));
    skyway::registerGameScenes(engine.scenes());
    if (options.vehicle >= 0) skyway::TestTrack::startVehicle = static_cast<int>(options.vehicle);
    if (options.level >= 0) {
        // Straight into the level after boot, for this run only: the save keeps the player's choice.
        skyway::LevelChoice choice{static_cast<int>(options.mode), static_cast<int>(options.level), std::nullopt};
        if (options.vehicle >= 0) choice.vehicle = static_cast<int>(options.vehicle);
        skyway::startLevelAfterBoot(choice);
    }
    if (options.autopilot) skyway::startAutopilot(engine);
    if (beforeRun)
        if (const int status = beforeRun(engine); status != 0) return status;
    if (setup->script) engine.setInputScript(std::move(*setup->script));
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
    // Developers: where the driven vehicle is each frame, to find the frame of a moment (the top
    // of a jump) for a screenshot.
    std::ofstream trace;
    if (!options.traceVehicleFile.empty()) {
        trace.open(options.traceVehicleFile, std::ios::trunc);
        if (!trace) {
            engine::Console::error("--trace-vehicle: cannot write \"" + options.traceVehicleFile + "\"");
            return 2;
        }
        trace << "frame time x y z speed\n";
        engine.addBeforeRenderHook([&engine, &trace] {
            const skyway::GameManager* level = skyway::GameManager::instance;
            if (!level || !level->bikeObj) return;
            const glm::vec3 p = level->bikeObj->transform().position();
            const auto* drive = level->bikeObj->getComponent<skyway::BikeControl>();
            char line[160];
            std::snprintf(line, sizeof line, "%lld %.4f %.3f %.3f %.3f %.2f\n",
                          static_cast<long long>(engine.clock().frameCount()), engine.clock().time(), p.x, p.y, p.z,
                          drive ? drive->speed : 0.0f);
            trace << line;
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
    if (options.frameStats)
        engine::Console::info("frame times: " + engine::FrameTimes::describe(engine.frameTimes().whole()));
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

// `skyway replay FILE [options]`: the recorded run re-simulated, in a window to be watched, or
// headless to check it: its end is printed, and the status is 0 when it is the recording's own
// (step, outcome and final position to the last bit), 3 when it is not, 2 for a file this game
// cannot replay.
int runReplay(const std::vector<std::string>& args) {
    if (args.size() < 2 || args[1].rfind("--", 0) == 0) {
        std::cerr << "error: replay needs a recording file (skyway replay FILE [--headless])\n";
        return 2;
    }
    app::Options options;
    std::string error;
    if (!app::parseOptions(std::vector<std::string>(args.begin() + 2, args.end()), options, error)) {
        std::cerr << "error: " << error << " (see skyway --help)\n";
        return 2;
    }
    if (options.level >= 0 || options.vehicle >= 0 || options.autopilot || !options.scene.empty()) {
        std::cerr << "error: the recording chooses the level and the vehicle; --mode, --level, --vehicle, "
                     "--autopilot and --scene do not go with replay\n";
        return 2;
    }
    std::string whyNot;
    auto run = skyway::loadRunRecording(args[1], whyNot);
    if (!run) {
        engine::Console::error("Replay: " + whyNot);
        return 2;
    }
    auto recording = std::make_shared<const skyway::RunRecording>(std::move(*run));

    // A check leaves the player's save alone: it runs on a folder of its own unless told otherwise.
    std::filesystem::path scratch;
    if (options.headless && options.dataFolder.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "skyway-replay-XXXXXX").string();
        if (::mkdtemp(pattern.data())) scratch = options.dataFolder = pattern;
    }
    const int status = runGame(options, [&](engine::Engine& engine) {
        std::string why = skyway::whyThisGameCannotReplay(*recording, engine.assetsFolder());
        if (why.empty()) skyway::watchRun(recording, skyway::WatchOrigin::CommandLine, false, why);
        if (!why.empty()) {
            engine::Console::error("Replay: \"" + args[1] + "\" cannot be replayed: " + why);
            return 2;
        }
        skyway::setFirstPlayableScene(skyway::drivingSceneName);
        if (options.headless) {
            skyway::ReplayPlayer::request->verify = true;
            skyway::ReplayPlayer::verdict.reset();
            // A throw-away run: the first-run consent question is taken as answered.
            if (engine.preferences().getInt(skyway::keys::kIsConsentSetted) == 0)
                engine.preferences().setInt(skyway::keys::kIsConsentSetted, 1);
            engine::UiSystem::of(engine).setDrawsWhenHeadless(false);
        }
        return 0;
    });
    if (!scratch.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(scratch, ec);
    }
    if (status != 0 || !options.headless) return status;
    sdk::AdMediation::shared().reset();  // no late event from the stand-in's thread after the line
    const auto verdict = skyway::ReplayPlayer::verdict;
    std::cout.flush();
    std::cerr.flush();
    std::cout << (verdict ? verdict->line : "replay: the run stopped before its end") << std::endl;
    return verdict && verdict->matches ? 0 : 3;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "replay") return runReplay(args);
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
