// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "engine/audio/resampler.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Resamples 16-bit interleaved audio to a varying pitch by linear interpolation. Each render call
// continues from the position and pitch the previous one left, gliding to the new pitch across the
// block. A one-shot that reaches its end yields silence from then on, while a loop wraps round.
float clampPitch(float pitch) {
    if (!(pitch > Resampler::kMinPitch)) return Resampler::kMinPitch;  // also catches NaN
    return std::min(pitch, Resampler::kMaxPitch);
}
}  // namespace

// Null samples count as zero frames, so such a clip is finished from the start and render never
// reads it.
Resampler::Resampler(const int16_t* samples, size_t frames, int channels, bool loop, float pitch)
    : samples_(samples), frames_(samples ? frames : 0), channels_(std::max(channels, 1)), loop_(loop),
      pitch_(clampPitch(pitch)), finished_(frames_ == 0) {}

void Resampler::render(int16_t* out, size_t frames, float pitch) {
    const float from = pitch_;
    const float to = clampPitch(pitch);
    for (size_t k = 0; k < frames; ++k, out += channels_) {
        if (finished_) {
            std::fill(out, out + channels_, int16_t{0});
            continue;
        }
        const auto i = static_cast<size_t>(position_);
        const auto t = static_cast<float>(position_ - static_cast<double>(i));
        const size_t next = i + 1;
        const int16_t* a = samples_ + i * channels_;
        // Past the last frame a loop continues from its first frame and a one-shot fades to silence.
        const int16_t* b = next < frames_ ? a + channels_ : (loop_ ? samples_ : nullptr);
        for (int c = 0; c < channels_; ++c) {
            const float va = a[c];
            const float vb = b ? b[c] : 0.0f;
            // With neighbours 100 and 200 and t 0.25 this gives 125; the result lies between the
            // two samples, so it fits 16 bits.
            out[c] = static_cast<int16_t>(std::lround(va + (vb - va) * t));
        }
        // Using k + 1 makes the last step exactly `to`: four frames from pitch 1 to 2 advance by
        // 1.25, 1.5, 1.75 and 2.
        position_ += from + (to - from) * static_cast<float>(k + 1) / static_cast<float>(frames);
        if (position_ >= static_cast<double>(frames_)) {
            if (loop_) {
                // fmod copes with a step longer than the clip: position 7.5 in 3 frames becomes
                // 1.5.
                position_ = std::fmod(position_, static_cast<double>(frames_));
            } else {
                finished_ = true;
            }
        }
    }
    if (frames > 0) pitch_ = to;
}

}  // namespace engine
