// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// The driving frame at 1280x720 for each quality preset, drawn by the GL renderer (under the
// offscreen driver: Mesa's software renderer here, on two of its threads unless LP_NUM_THREADS says
// otherwise). The autopilot drives the first level; every frame is waited for (glFinish) and the
// median of many frames is reported, with the 95th percentile and the processor time per frame
// (all threads) beside it.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/resource.h>

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "bench/offline_assets.h"
#include "bench/speed_table.h"
#include "engine/engine.h"
#include "engine/platform/sdl_window.h"
#include "engine/render/gl_renderer.h"
#include "src/core/stored_keys.h"
#include "src/gameplay/autopilot.h"
#include "src/gameplay/game_manager.h"
#include "src/scenes/boot_scene.h"
#include "src/scenes/driving_scene.h"
#include "tests/support/temp_folder.h"

namespace {

// Processor time of the whole process, every thread (the GL driver's too), in milliseconds.
double processorMilliseconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

constexpr int kWarmFrames = 30;
constexpr int kTimedFrames = 150;

// The speed table's row: the medians of the presets measured so far in this run.
void reportDrivingFrame(int preset, double medianMs) {
    static double medians[3] = {-1, -1, -1};
    medians[preset] = medianMs;
    std::string figure;
    for (int p = 0; p < 3; ++p) {
        char one[32] = "-";
        if (medians[p] >= 0) std::snprintf(one, sizeof one, "%.1f", medians[p]);
        figure += (p ? " / " : "") + std::string(one);
    }
    bench::reportFigure(bench::kDrivingFrameRow, figure + " ms (median, 1280x720)");
}

void DrivingFrame(benchmark::State& state) {
    const int preset = static_cast<int>(state.range(0));
    setenv("LP_NUM_THREADS", "2", 0);
    auto window = engine::SdlWindow::open();
    if (!window) {
        state.SkipWithError("no window could be opened");
        return;
    }
    skyway::test::TempFolder data;
    const skyway::bench::OfflineAssets assets;
    engine::EngineOptions options;
    options.assetsFolder = assets.path();
    options.headless = false;
    options.fixedFrameTime = 1.0f / 60.0f;
    options.threadedSceneBuilds = false;
    options.dataFolder = data.path();
    engine::Backends backends;
    backends.renderer = std::make_unique<engine::GlRenderer>(*window);
    backends.window = std::move(window);
    engine::Engine engine(options, std::move(backends));

    skyway::registerGameScenes(engine.scenes());
    engine.preferences().setInt("Mode", 0);
    engine.preferences().setInt("CurrentLevel", 0);
    engine.preferences().setInt("CurrentVehicle", 0);
    // The preset chosen before the level loads, as a player's is: the level is built for it (the
    // Low preset's lighter models).
    engine.preferences().setInt(skyway::keys::kQualityLevel, preset + 1);
    engine.renderer().setQualityLevel(preset);
    skyway::setFirstPlayableScene(skyway::drivingSceneName);
    skyway::startAutopilot(engine);
    engine.scenes().loadScene("boot");
    // On past the countdown: the vehicle is under way when timing starts.
    for (int i = 0; i < 6000 && !skyway::GameManager::instance; ++i) engine.runFrame();
    if (!skyway::GameManager::instance) {
        state.SkipWithError("the level did not start");
        return;
    }
    const double started = engine.clock().time();
    while (engine.clock().time() < started + 4.5 && !skyway::Autopilot::result) engine.runFrame();

    std::vector<double> ms;
    int bakes = 0;
    double processor = 0;
    for (auto _ : state) {
        ms.clear();
        double processorStart = 0;
        for (int i = 0; i < kWarmFrames + kTimedFrames; ++i) {
            // The settings scene may apply the saved preset; the benchmark's stands every frame.
            engine.renderer().setQualityLevel(preset);
            if (i == kWarmFrames) processorStart = processorMilliseconds();
            const auto t0 = std::chrono::steady_clock::now();
            engine.runFrame();
            glFinish();
            const auto t1 = std::chrono::steady_clock::now();
            if (i >= kWarmFrames) {
                ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
                bakes += engine.renderer().stats().skyLightBakes;
            }
        }
        processor = (processorMilliseconds() - processorStart) / kTimedFrames;
        std::sort(ms.begin(), ms.end());
        state.SetIterationTime(ms[ms.size() / 2] / 1000.0);
    }
    if (skyway::Autopilot::result) state.SkipWithError("the level ended while frames were timed");
    // SKYWAY_BENCH_SHOTS=DIR keeps the last timed frame of each preset, to see what was measured.
    if (const char* shots = std::getenv("SKYWAY_BENCH_SHOTS"); shots && *shots)
        engine.renderer().saveScreenshot(std::string(shots) + "/driving-frame-preset" + std::to_string(preset) + ".png");
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p95_ms"] = ms[ms.size() * 95 / 100];
    // Less moved by other work on a busy machine than the wall time: the processor time per frame.
    state.counters["cpu_ms"] = processor;
    const engine::RenderStats stats = engine.renderer().stats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["sky_bakes"] = bakes;
    state.counters["triangles"] = static_cast<double>(stats.triangles);
    reportDrivingFrame(preset, ms[ms.size() / 2]);
}
BENCHMARK(DrivingFrame)->Arg(0)->Arg(1)->Arg(2)->ArgName("preset")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
