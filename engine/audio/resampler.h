// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// Variable-rate playback of a clip held in memory, for sounds whose pitch follows the game (the
// engine hum rises and falls with the revs). Linear interpolation between neighbouring frames.
// The read position and the rate carry over from one block to the next and a new rate is reached
// gradually across a block, so block boundaries, the loop seam and pitch changes make no clicks.
#include <cstddef>
#include <cstdint>

namespace engine {

class Resampler {
public:
    Resampler() = default;
    // `samples` holds `frames` frames of `channels` interleaved 16-bit samples and must outlive the
    // resampler.
    Resampler(const int16_t* samples, size_t frames, int channels, bool loop, float pitch);

    // Writes `frames` frames to `out` (interleaved like the clip), gliding the rate from the last
    // block's rate to `pitch`. Once a clip that does not loop has run out, writes silence.
    void render(int16_t* out, size_t frames, float pitch);

    bool finished() const { return finished_; }
    double position() const { return position_; }  // in clip frames
    float pitch() const { return pitch_; }

    static constexpr float kMinPitch = 0.01f;
    static constexpr float kMaxPitch = 16.0f;

private:
    const int16_t* samples_ = nullptr;
    size_t frames_ = 0;
    int channels_ = 1;
    bool loop_ = false;
    double position_ = 0;
    float pitch_ = 1;
    bool finished_ = true;
};

}  // namespace engine
