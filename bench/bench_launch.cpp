// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// Launch to the first menu frame, whole process: `skyway --frames 2` as a returning player starts it
// (the first-run questions answered), on a copy of the content whose web addresses point at this
// machine. The first frame builds the boot scene, the second draws the home menu; the time runs from
// the spawn to the process's exit, so its shut-down is counted too and the figure is an upper bound.
// Windowed under X when DISPLAY is set (an Xvfb screen here), else in SDL's offscreen window; both
// draw with the same GL driver. Two cases:
// - cache warm: the linked programs are in the data folder's shader cache from an earlier launch
//   (every launch after the first);
// - first launch: the shader cache is emptied before every run, so every program is compiled.
#include <fcntl.h>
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

#include "bench/offline_assets.h"
#include "bench/speed_table.h"
#include "engine/platform/preferences.h"
#include "src/core/stored_keys.h"
#include "tests/support/temp_folder.h"

extern char** environ;

namespace {

constexpr int kRuns = 9;

// One launch, in milliseconds; negative when the game did not start or ended with an error.
double launchMilliseconds(const std::filesystem::path& assets, const std::filesystem::path& data) {
    const std::string binary = SKYWAY_BINARY;
    const std::string assetsArg = assets.string(), dataArg = data.string();
    std::vector<char*> argv = {const_cast<char*>(binary.c_str()), const_cast<char*>("--assets"),
                               const_cast<char*>(assetsArg.c_str()), const_cast<char*>("--data-dir"),
                               const_cast<char*>(dataArg.c_str()), const_cast<char*>("--frames"),
                               const_cast<char*>("2"), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned != 0 || ::waitpid(pid, &status, 0) != pid) return -1;
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double warmMedian = -1, coldMedian = -1;

void reportLaunch() {
    const bool windowed = std::getenv("DISPLAY") && *std::getenv("DISPLAY");
    char figure[200];
    std::snprintf(figure, sizeof figure, "%s ms (shader cache warm); first launch %s ms (%s window, whole process, shut-down included)",
                  warmMedian < 0 ? "-" : std::to_string(static_cast<int>(warmMedian + 0.5)).c_str(),
                  coldMedian < 0 ? "-" : std::to_string(static_cast<int>(coldMedian + 0.5)).c_str(),
                  windowed ? "X" : "offscreen");
    bench::reportFigure(bench::kLaunchRow, figure);
}

void LaunchToFirstMenuFrame(benchmark::State& state) {
    const bool warm = state.range(0) == 1;
    setenv("LP_NUM_THREADS", "2", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const skyway::bench::OfflineAssets assets;
    skyway::test::TempFolder data;
    {
        // A returning player: the consent question and the privacy policy answered.
        engine::Preferences preferences(data / "preferences.sqlite");
        preferences.setInt(skyway::keys::kIsConsentSetted, 1);
        preferences.setInt(skyway::keys::kConsentValue, 0);
        preferences.setInt(skyway::keys::kPrivacyPolicy, 1);
    }
    const auto cache = data / "shader-cache";
    if (warm && launchMilliseconds(assets.path(), data.path()) < 0) return state.SkipWithError("the game did not start");
    std::vector<double> ms;
    for (auto _ : state) {
        ms.clear();
        for (int i = 0; i < kRuns; ++i) {
            if (!warm) std::filesystem::remove_all(cache);
            const double one = launchMilliseconds(assets.path(), data.path());
            if (one < 0) return state.SkipWithError("the game did not start");
            ms.push_back(one);
        }
        state.SetIterationTime(median(ms) / 1000.0);
    }
    if (warm && !std::filesystem::exists(cache)) return state.SkipWithError("no shader cache was written");
    state.counters["median_ms"] = median(ms);
    state.counters["min_ms"] = *std::min_element(ms.begin(), ms.end());
    state.counters["max_ms"] = *std::max_element(ms.begin(), ms.end());
    (warm ? warmMedian : coldMedian) = median(ms);
    reportLaunch();
}
BENCHMARK(LaunchToFirstMenuFrame)->Arg(1)->Arg(0)->ArgName("cache_warm")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
