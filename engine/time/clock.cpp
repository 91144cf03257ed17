// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "engine/time/clock.h"

#include <algorithm>

namespace engine {

void Clock::beginFrame(float realSeconds) {
    ++frameCount_;
    unscaledDeltaTime_ = std::clamp(realSeconds, 0.0f, kMaximumFrameTime);
    unscaledTime_ += unscaledDeltaTime_;
    deltaTime_ = unscaledDeltaTime_ * timeScale_ * playbackRate_;
    time_ += deltaTime_;
    // An exponential average over roughly the last ten frames, for read-outs that shouldn't flicker.
    smoothDeltaTime_ = frameCount_ == 1 ? deltaTime_ : smoothDeltaTime_ + (deltaTime_ - smoothDeltaTime_) * 0.2f;
}

bool Clock::beginFixedStep() {
    // Fixed steps catch up with game time; a tiny epsilon keeps float drift from skipping a step.
    if (fixedTime_ + fixedDeltaTime_ > time_ + 1e-7) return false;
    fixedTime_ += fixedDeltaTime_;
    ++fixedStepCount_;
    inFixedStep_ = true;
    return true;
}

void Clock::endFixedStepsHere() {
    if (time_ <= fixedTime_) return;
    deltaTime_ -= static_cast<float>(time_ - fixedTime_);
    if (deltaTime_ < 0) deltaTime_ = 0;
    time_ = fixedTime_;
}

}  // namespace engine
