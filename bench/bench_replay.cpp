// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// Replays, headless: how fast a recording re-simulates (game seconds per wall second, like the
// autopilot's real-time factor) and how much room a minute of driving takes in a recording, on the
// longest level of the game driven by the autopilot.
#include <chrono>

#include <benchmark/benchmark.h>

#include "src/gameplay/level_file.h"
#include "tests/replay/replay_fixture.h"

namespace {

struct Longest {
    int mode = 0, level = 0;
};

Longest longestLevel() {
    Longest best;
    float longest = 0;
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
            if (metres > longest) longest = metres, best = {mode, static_cast<int>(i)};
        }
    }
    return best;
}

const skyway::RunRecording& longestRun() {
    static const skyway::RunRecording run = [] {
        const Longest l = longestLevel();
        auto live = skyway::test::driveLevel({.mode = l.mode, .level = l.level});
        return live.recording.value_or(skyway::RunRecording{});
    }();
    return run;
}

double minutes(const skyway::RunRecording& run) { return run.endStep * static_cast<double>(run.physicsStep) / 60; }

// The whole re-simulation as `skyway replay FILE --headless` runs it: boot, the level, every step.
void ReplayRealTimeFactorOfTheLongestLevel(benchmark::State& state) {
    const skyway::RunRecording& run = longestRun();
    double gameSeconds = 0, wallSeconds = 0;
    bool matched = true;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const auto verdict = skyway::test::replayHeadless(run);
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        gameSeconds += run.endStep * static_cast<double>(run.physicsStep);
        matched = matched && verdict.matches;
    }
    state.counters["game_s_per_wall_s"] = gameSeconds / wallSeconds;
    state.counters["game_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
    if (!matched) state.SkipWithError("the replay did not end as its recording");
}
BENCHMARK(ReplayRealTimeFactorOfTheLongestLevel)->Unit(benchmark::kMillisecond)->Iterations(3);

// Bytes a minute: the autopilot's run (its steering changes nearly every step, the worst case of a
// real drive) and the same run with the steering of the touch pads (full left, full right or none).
void RecordingBytesPerMinute(benchmark::State& state) {
    const skyway::RunRecording& run = longestRun();
    skyway::RunRecording pads = run;
    for (auto& in : pads.inputs) in.steer = in.steer > 0.3f ? 1.0f : in.steer < -0.3f ? -1.0f : 0.0f;
    size_t autopilotBytes = 0, padBytes = 0;
    for (auto _ : state) {
        autopilotBytes = skyway::encodeRunRecording(run).size();
        padBytes = skyway::encodeRunRecording(pads).size();
    }
    state.counters["autopilot_kB_per_min"] = autopilotBytes / 1024.0 / minutes(run);
    state.counters["pads_kB_per_min"] = padBytes / 1024.0 / minutes(run);
    state.counters["run_kB"] = autopilotBytes / 1024.0;
    state.counters["run_s"] = minutes(run) * 60;
    if (run.endStep == 0) state.SkipWithError("the autopilot made no recording");
}
BENCHMARK(RecordingBytesPerMinute)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
