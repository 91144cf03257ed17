// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// The autopilot's real-time factor (game seconds per wall second), two ways:
// - per level, whole process: `skyway --headless --autopilot --mode M --level L` as a developer or CI
//   runs it, start-up and shut-down included, for every level of both modes (the speed table's figure);
// - in process, on the longest level: boot, countdown and the whole drive to the finish.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/speed_table.h"
#include "engine/engine.h"
#include "src/gameplay/autopilot.h"
#include "src/gameplay/level_file.h"
#include "src/scenes/boot_scene.h"
#include "src/scenes/driving_scene.h"
#include "tests/support/test_game.h"

extern char** environ;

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

// Runs `words` (the game's binary first) to its end, its output gathered; its wall time in seconds,
// negative when it could not be started or did not end with status 0.
double runProcess(std::vector<std::string> words, std::string& output) {
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, words[0].c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    output.clear();
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0) output.append(buffer, static_cast<size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    if (spawned != 0 || ::waitpid(pid, &status, 0) != pid) return -1;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

// One whole process: its wall time and the game time its summary line reports.
struct ProcessRun {
    bool ok = false;
    double wallSeconds = 0, gameSeconds = 0;
};

ProcessRun runAutopilotProcess(int mode, int level, const std::filesystem::path& dataFolder) {
    std::string output;
    const double wall = runProcess({SKYWAY_BINARY, "--headless", "--autopilot", "--mode", std::to_string(mode), "--level",
                                    std::to_string(level), "--data-dir", dataFolder.string()},
                                   output);
    const size_t at = output.find("headless run: ");
    const size_t frames = at == std::string::npos ? at : output.find(" frames, ", at);
    if (wall < 0 || frames == std::string::npos) return {};
    ProcessRun run;
    run.wallSeconds = wall;
    run.gameSeconds = std::strtod(output.c_str() + frames + 9, nullptr);
    run.ok = run.gameSeconds > 0;
    return run;
}

// What every autopilot run pays besides its driving, whole process, medians of 15: starting the
// program (loading it and its libraries: `skyway --version`), and a run that builds the first level
// and stops after its first driving frame (start-up, level build and shut-down, no driving; without
// the autopilot, whose run would end as "stopped"). A
// level's factor is its game time over this plus its driving.
void AutopilotFixedCostWholeProcess(benchmark::State& state) {
    constexpr int kRuns = 15;
    std::vector<double> program, run;
    bool ok = true;
    for (auto _ : state) {
        for (int i = 0; i < kRuns; ++i) {
            std::string output;
            program.push_back(runProcess({SKYWAY_BINARY, "--version"}, output));
            skyway::test::TempFolder data;
            run.push_back(runProcess({SKYWAY_BINARY, "--headless", "--mode", "0", "--level", "0", "--frames", "2",
                                      "--data-dir", data.path().string()},
                                     output));
            ok = ok && program.back() > 0 && run.back() > 0;
        }
    }
    if (!ok) return state.SkipWithError("a run failed");
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2] * 1000;
    };
    state.counters["program_start_ms"] = median(program);
    state.counters["start_build_shutdown_ms"] = median(run);
    char figure[200];
    std::snprintf(figure, sizeof figure, "%.1f ms a run, of which %.1f ms starting the program (mode 0 level 0, no driving)",
                  median(run), median(program));
    bench::reportFigure(std::string(bench::kAutopilotFactorRow) + ", fixed cost", figure);
}
BENCHMARK(AutopilotFixedCostWholeProcess)->Unit(benchmark::kMillisecond)->Iterations(1);

// Every level of both modes as its own process, `runs` times each; a level's factor is the median
// of its runs.
void AutopilotRealTimeFactorPerLevelWholeProcess(benchmark::State& state) {
    const int runs = static_cast<int>(state.range(0));
    std::string error;
    const auto list = skyway::loadLevelList(SKYWAY_ASSETS_DIR, error);
    if (!list) return state.SkipWithError(error.c_str());
    struct Level {
        int mode, level;
        double factor;
    };
    std::vector<Level> levels;
    bool ok = true;
    for (auto _ : state) {
        levels.clear();
        for (int mode = 0; mode < 2; ++mode) {
            const int count = static_cast<int>((mode == 0 ? list->riveRadu : list->raRizoru).size());
            for (int level = 0; level < count; ++level) {
                std::vector<double> factors;
                for (int r = 0; r < runs; ++r) {
                    skyway::test::TempFolder data;
                    const ProcessRun run = runAutopilotProcess(mode, level, data.path());
                    ok = ok && run.ok;
                    if (run.ok) factors.push_back(run.gameSeconds / run.wallSeconds);
                }
                if (factors.empty()) continue;
                std::sort(factors.begin(), factors.end());
                levels.push_back({mode, level, factors[factors.size() / 2]});
            }
        }
    }
    if (!ok || levels.empty()) return state.SkipWithError("an autopilot run failed");
    std::vector<Level> sorted = levels;
    std::sort(sorted.begin(), sorted.end(), [](const Level& a, const Level& b) { return a.factor < b.factor; });
    const Level& worst = sorted.front();
    const double median = sorted[sorted.size() / 2].factor;
    state.counters["median_factor"] = median;
    state.counters["worst_factor"] = worst.factor;
    state.counters["worst_mode"] = worst.mode;
    state.counters["worst_level"] = worst.level;
    state.counters["levels"] = static_cast<double>(levels.size());
    char figure[200];
    std::snprintf(figure, sizeof figure, "median %.0fx, worst %.0fx (mode %d level %d), best %.0fx; %zu levels",
                  median, worst.factor, worst.mode, worst.level, sorted.back().factor, levels.size());
    bench::reportFigure(bench::kAutopilotFactorRow, figure);
    std::string each = "  per level (mode level factor):";
    for (const Level& l : levels) {
        char one[48];
        std::snprintf(one, sizeof one, "%s%d/%d %.0fx", (l.level % 8 == 0 ? "\n   " : " "), l.mode, l.level, l.factor);
        each += one;
    }
    std::fprintf(stderr, "%s\n", each.c_str());
}
BENCHMARK(AutopilotRealTimeFactorPerLevelWholeProcess)->Arg(5)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
