// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// The resampler that gives the engine hum its pitch, on buffers small enough to check by hand.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/resampler.h"

using engine::Resampler;

namespace {

std::vector<int16_t> render(Resampler& r, size_t frames, float pitch, int channels = 1) {
    std::vector<int16_t> out(frames * static_cast<size_t>(channels), 12345);
    r.render(out.data(), frames, pitch);
    return out;
}

std::vector<int16_t> sine(size_t frames, double period, double amplitude) {
    std::vector<int16_t> s(frames);
    for (size_t i = 0; i < frames; ++i) {
        s[i] = static_cast<int16_t>(std::lround(amplitude * std::sin(2 * M_PI * static_cast<double>(i) / period)));
    }
    return s;
}

}  // namespace

TEST(Resampler, ConstantPitchReadsTheClipAtThatRate) {
    // Stereo frames (n, -n): both channels must be resampled alike, without mixing into each other.
    std::vector<int16_t> clip;
    for (int16_t n = 0; n < 16; ++n) clip.insert(clip.end(), {static_cast<int16_t>(n * 100), static_cast<int16_t>(-n * 100)});
    struct Case {
        float pitch;
        std::vector<int16_t> left;
    };
    const Case cases[] = {
        {1.0f, {0, 100, 200, 300, 400}},
        {2.0f, {0, 200, 400, 600, 800}},
        {0.5f, {0, 50, 100, 150, 200}},
        {1.5f, {0, 150, 300, 450, 600}},
    };
    for (const Case& c : cases) {
        Resampler r(clip.data(), 16, 2, false, c.pitch);
        const auto out = render(r, c.left.size(), c.pitch, 2);
        for (size_t k = 0; k < c.left.size(); ++k) {
            EXPECT_EQ(out[2 * k], c.left[k]) << "pitch " << c.pitch << " frame " << k;
            EXPECT_EQ(out[2 * k + 1], -c.left[k]) << "pitch " << c.pitch << " frame " << k;
        }
        EXPECT_DOUBLE_EQ(r.position(), c.pitch * static_cast<double>(c.left.size()));
    }
}

TEST(Resampler, AOneShotEndsInSilenceAfterItsLastFrame) {
    const std::vector<int16_t> clip = {1000, 2000, 3000, 4000};
    Resampler r(clip.data(), clip.size(), 1, false, 1.0f);
    EXPECT_EQ(render(r, 6, 1.0f), (std::vector<int16_t>{1000, 2000, 3000, 4000, 0, 0}));
    EXPECT_TRUE(r.finished());

    Resampler fast(clip.data(), clip.size(), 1, false, 2.0f);
    EXPECT_EQ(render(fast, 4, 2.0f), (std::vector<int16_t>{1000, 3000, 0, 0}));
    EXPECT_TRUE(fast.finished());

    // At half speed the last frame glides to silence instead of stopping dead.
    Resampler slow(clip.data(), clip.size(), 1, false, 0.5f);
    EXPECT_EQ(render(slow, 9, 0.5f), (std::vector<int16_t>{1000, 1500, 2000, 2500, 3000, 3500, 4000, 2000, 0}));
    EXPECT_TRUE(slow.finished());

    Resampler empty(nullptr, 0, 1, true, 1.0f);
    EXPECT_TRUE(empty.finished());
    EXPECT_EQ(render(empty, 2, 1.0f), (std::vector<int16_t>{0, 0}));
}

TEST(Resampler, ALoopWrapsThroughItsSeamAndNeverFinishes) {
    const std::vector<int16_t> clip = {0, 1000, 2000, 3000};
    Resampler r(clip.data(), clip.size(), 1, true, 0.5f);
    // 3000 → 0 across the seam is interpolated like any other pair of frames.
    EXPECT_EQ(render(r, 10, 0.5f), (std::vector<int16_t>{0, 500, 1000, 1500, 2000, 2500, 3000, 1500, 0, 500}));
    EXPECT_FALSE(r.finished());
    EXPECT_DOUBLE_EQ(r.position(), 1.0);

    // Faster than the clip is long: the position still lands inside it.
    Resampler racing(clip.data(), clip.size(), 1, true, 7.0f);
    EXPECT_EQ(render(racing, 3, 7.0f), (std::vector<int16_t>{0, 3000, 2000}));
    EXPECT_DOUBLE_EQ(racing.position(), 1.0);
}

TEST(Resampler, SplittingIntoBlocksChangesNothing) {
    // The mixer asks for blocks of whatever size suits it; the output must not depend on that.
    const auto clip = sine(997, 61.3, 12000);
    Resampler whole(clip.data(), clip.size(), 1, true, 1.37f);
    const auto expected = render(whole, 3000, 1.37f);

    Resampler blocks(clip.data(), clip.size(), 1, true, 1.37f);
    std::vector<int16_t> got;
    const size_t sizes[] = {1, 7, 256, 1024, 13, 500, 1199};
    for (size_t n : sizes) {
        const auto part = render(blocks, n, 1.37f);
        got.insert(got.end(), part.begin(), part.end());
    }
    EXPECT_EQ(got, expected);
}

TEST(Resampler, PitchChangesGlideWithoutClicks) {
    // A pure tone whose pitch jumps every block, as the hum does while accelerating and braking.
    const double amplitude = 16000, period = 80;
    const auto clip = sine(800, period, amplitude);  // ten whole periods: a seamless loop
    Resampler r(clip.data(), clip.size(), 1, true, 1.0f);
    const float pitches[] = {1.0f, 2.5f, 0.4f, 3.0f, 3.0f, 0.1f, 1.7f, 1.0f};
    const size_t block = 256;

    double position = 0;
    int previous = 0;
    bool first = true;
    for (float p : pitches) {
        const float from = r.pitch();
        const auto out = render(r, block, p);
        // Across a block the rate moves evenly from the old pitch to the new one.
        position = std::fmod(position + block * (from + p) / 2 + (p - from) / 2, 800.0);
        EXPECT_NEAR(r.position(), position, 1e-3) << "after gliding to " << p;
        EXPECT_FLOAT_EQ(r.pitch(), p);

        // No step between neighbouring samples beyond what the fastest rate of the block gives.
        // (The clip's own steps are rounded to whole values: one more per frame read, one for the output.)
        const double maxStep = (2 * M_PI * amplitude / period + 1) * std::max(from, p) + 1;
        for (int16_t s : out) {
            if (!first) {
                EXPECT_LE(std::abs(s - previous), maxStep) << "click while gliding to " << p;
            }
            previous = s;
            first = false;
        }
    }
}

TEST(Resampler, OutOfRangePitchIsHeldToTheUsableRange) {
    const std::vector<int16_t> clip(64, 100);
    const struct {
        float asked, used;
    } cases[] = {{0.0f, Resampler::kMinPitch}, {-3.0f, Resampler::kMinPitch}, {NAN, Resampler::kMinPitch},
                 {1000.0f, Resampler::kMaxPitch}};
    for (const auto& c : cases) {
        Resampler r(clip.data(), clip.size(), 1, true, c.asked);
        render(r, 1, c.asked);
        EXPECT_FLOAT_EQ(r.pitch(), c.used) << c.asked;
        EXPECT_NEAR(r.position(), c.used, 1e-6) << c.asked;
    }
}
