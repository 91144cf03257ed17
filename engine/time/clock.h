#pragma once
// The game clock of the frame loop. Game time advances at the time scale (1 normally, 0.35 in slow
// motion, 0 while paused); unscaled time always advances. Physics runs in fixed steps of game time.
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
    int64_t frameCount() const { return frameCount_; }
    bool inFixedStep() const { return inFixedStep_; }

    void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    void setFixedDeltaTime(float step) { fixedDeltaTime_ = step > 0 ? step : kDefaultFixedStep; }

    // Frame loop: start a frame that took `realSeconds`.
    void beginFrame(float realSeconds);
    // Whether another fixed step is due this frame (and, if so, enters it).
    bool beginFixedStep();
    void endFixedStep() { inFixedStep_ = false; }

private:
    double time_ = 0;
    double unscaledTime_ = 0;
    double fixedTime_ = 0;
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    float smoothDeltaTime_ = 0;
    float fixedDeltaTime_ = kDefaultFixedStep;
    float timeScale_ = 1;
    int64_t frameCount_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace engine
