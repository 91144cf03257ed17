// Headless real-time factor of one autopilot run (game seconds per wall second) on the longest
// level of the game: boot, countdown and the whole drive to the finish, on one core.
#include <chrono>

#include <benchmark/benchmark.h>

#include "engine/engine.h"
#include "src/gameplay/autopilot.h"
#include "src/gameplay/level_file.h"
#include "src/scenes/boot_scene.h"
#include "src/scenes/driving_scene.h"
#include "tests/support/test_game.h"

namespace {

struct Longest {
    int mode = 0, level = 0;
    float metres = 0;
};

// The level whose AI path is the longest.
Longest longestLevel() {
    Longest best;
    std::string error;
    const auto list = skyway::loadLevelList(SKYWAY_ASSETS_DIR, error);
    if (!list) return best;
    for (int mode = 0; mode < 2; ++mode) {
        const auto& files = mode == 0 ? list->riveRadu : list->raRizoru;
        for (size_t i = 0; i < files.size(); ++i) {
            const auto level = skyway::loadLevelFile(files[i], error);
            if (!level) continue;
            float metres = 0;
            for (size_t k = 1; k < level->aiPath.size(); ++k)
                metres += glm::length(level->aiPath[k].position - level->aiPath[k - 1].position);
            if (metres > best.metres) best = {mode, static_cast<int>(i), metres};
        }
    }
    return best;
}

struct Run {
    double gameSeconds = 0, wallSeconds = 0;
    bool completed = false;
};

// One headless autopilot run of `level` of `mode` with vehicle 0, boot to result.
Run driveOnce(int mode, int level) {
    skyway::test::HeadlessGame game;
    auto& engine = game.engine();
    skyway::registerGameScenes(engine.scenes());
    engine.preferences().setInt("Mode", mode);
    engine.preferences().setInt("CurrentLevel", level);
    engine.preferences().setInt("CurrentVehicle", 0);
    skyway::setFirstPlayableScene(skyway::drivingSceneName);
    skyway::startAutopilot(engine);
    const auto start = std::chrono::steady_clock::now();
    const double gameStart = engine.clock().time();
    engine.scenes().loadScene("boot");
    while (!skyway::Autopilot::result && !engine.quitting()) engine.runFrame();
    Run run;
    run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.gameSeconds = engine.clock().time() - gameStart;
    run.completed = skyway::Autopilot::result && skyway::Autopilot::result->complete;
    return run;
}

void AutopilotRealTimeFactorOfTheLongestLevel(benchmark::State& state) {
    const Longest longest = longestLevel();
    double gameSeconds = 0, wallSeconds = 0;
    bool completed = true;
    for (auto _ : state) {
        const Run run = driveOnce(longest.mode, longest.level);
        gameSeconds += run.gameSeconds;
        wallSeconds += run.wallSeconds;
        completed = completed && run.completed;
    }
    state.counters["game_s_per_wall_s"] = gameSeconds / wallSeconds;
    state.counters["game_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
    state.counters["mode"] = longest.mode;
    state.counters["level"] = longest.level;
    state.counters["path_m"] = longest.metres;
    if (!completed) state.SkipWithError("the autopilot did not complete the level");
}
BENCHMARK(AutopilotRealTimeFactorOfTheLongestLevel)->Unit(benchmark::kMillisecond)->Iterations(3);

// Every level of both modes driven once: the lowest real-time factor of them all and its level, the
// floor a new course must stay above.
void AutopilotRealTimeFactorOfTheWorstLevel(benchmark::State& state) {
    std::string error;
    const auto list = skyway::loadLevelList(SKYWAY_ASSETS_DIR, error);
    if (!list) {
        state.SkipWithError(error.c_str());
        return;
    }
    double worst = 1e30;
    int worstMode = -1, worstLevel = -1;
    bool completed = true;
    for (auto _ : state) {
        for (int mode = 0; mode < 2; ++mode) {
            const size_t count = (mode == 0 ? list->riveRadu : list->raRizoru).size();
            for (size_t level = 0; level < count; ++level) {
                const Run run = driveOnce(mode, static_cast<int>(level));
                completed = completed && run.completed;
                const double factor = run.gameSeconds / run.wallSeconds;
                if (factor < worst) {
                    worst = factor;
                    worstMode = mode;
                    worstLevel = static_cast<int>(level);
                }
            }
        }
    }
    state.counters["worst_game_s_per_wall_s"] = worst;
    state.counters["mode"] = worstMode;
    state.counters["level"] = worstLevel;
    if (!completed) state.SkipWithError("the autopilot did not complete every level");
}
BENCHMARK(AutopilotRealTimeFactorOfTheWorstLevel)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
