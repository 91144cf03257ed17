// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The game clock of the frame loop. Game time advances at the time scale (1 normally, 0.35 in slow
// motion, 0 while paused) times the playback rate (1 but while a replay is watched faster, slower or
// stood still); unscaled time always advances. Physics runs in fixed steps of game time, counted
// from the engine's start.
#include <cstdint>

namespace engine {

class Clock {
public:
    static constexpr float kDefaultFixedStep = 0.02f;
    static constexpr float kMaximumFrameTime = 1.0f / 3.0f;  // a long stall never becomes one huge step

    // Game time (scaled), seconds since start.
    double time() const { return time_; }
    // Frame time in game seconds; inside a fixed step it is the fixed step.
    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    double unscaledTime() const { return unscaledTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float smoothDeltaTime() const { return smoothDeltaTime_; }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    double fixedTime() const { return fixedTime_; }
    float timeScale() const { return timeScale_; }
    float playbackRate() const { return playbackRate_; }
    int64_t frameCount() const { return frameCount_; }
    // Fixed steps begun so far; inside a fixed step it counts that step.
    int64_t fixedStepCount() const { return fixedStepCount_; }
    bool inFixedStep() const { return inFixedStep_; }

    void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    // A factor on top of the time scale, left to the game's own rules: a replay at half speed keeps
    // its slow-motion jumps slow. From the next frame on.
    void setPlaybackRate(float rate) { playbackRate_ = rate > 0 ? rate : 0; }
    void setFixedDeltaTime(float step) { fixedDeltaTime_ = step > 0 ? step : kDefaultFixedStep; }

    // Frame loop: start a frame that took `realSeconds`.
    void beginFrame(float realSeconds);
    // Whether another fixed step is due this frame (and, if so, enters it).
    bool beginFixedStep();
    void endFixedStep() { inFixedStep_ = false; }
    // No more fixed steps this frame: game time stops at the step just run (a fast-forward that has
    // reached the step it was after).
    void endFixedStepsHere();

private:
    double time_ = 0;
    double unscaledTime_ = 0;
    double fixedTime_ = 0;
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    float smoothDeltaTime_ = 0;
    float fixedDeltaTime_ = kDefaultFixedStep;
    float timeScale_ = 1;
    float playbackRate_ = 1;
    int64_t frameCount_ = 0;
    int64_t fixedStepCount_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace engine
