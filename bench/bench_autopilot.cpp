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

void AutopilotRealTimeFactorOfTheLongestLevel(benchmark::State& state) {
    const Longest longest = longestLevel();
    double gameSeconds = 0, wallSeconds = 0;
    bool completed = true;
    for (auto _ : state) {
        skyway::test::HeadlessGame game;
        auto& engine = game.engine();
        skyway::registerGameScenes(engine.scenes());
        engine.preferences().setInt("Mode", longest.mode);
        engine.preferences().setInt("CurrentLevel", longest.level);
        engine.preferences().setInt("CurrentVehicle", 0);
        skyway::setFirstPlayableScene(skyway::drivingSceneName);
        skyway::startAutopilot(engine);
        const auto start = std::chrono::steady_clock::now();
        const double gameStart = engine.clock().time();
        engine.scenes().loadScene("boot");
        while (!skyway::Autopilot::result && !engine.quitting()) engine.runFrame();
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        gameSeconds += engine.clock().time() - gameStart;
        completed = completed && skyway::Autopilot::result && skyway::Autopilot::result->complete;
    }
    state.counters["game_s_per_wall_s"] = gameSeconds / wallSeconds;
    state.counters["game_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
    state.counters["mode"] = longest.mode;
    state.counters["level"] = longest.level;
    if (!completed) state.SkipWithError("the autopilot did not complete the level");
}
BENCHMARK(AutopilotRealTimeFactorOfTheLongestLevel)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
