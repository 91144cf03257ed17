// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// How long frames take to run (wall-clock work of the frame loop, before any pacing to the target
// frame rate): the median, 95th and 99th percentile over the whole run and over the latest frames.
// Memory stays the same however long the run: the whole run is a histogram of 1 % wide bins (so a
// percentile is within half a percent), the latest frames a ring of kRecentFrames.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class FrameTimes {
public:
    static constexpr int kRecentFrames = 600;  // ten seconds at 60 frames a second

    struct Percentiles {
        long long frames = 0;
        double median = 0, p95 = 0, p99 = 0;  // seconds
    };

    void add(double seconds);
    // Over every frame since the start.
    Percentiles whole() const;
    // Over the latest kRecentFrames frames (fewer at the start).
    Percentiles recent() const;
    // "median 4.12 ms, 95th 6.30 ms, 99th 9.85 ms (1200 frames)"
    static std::string describe(const Percentiles& p);

private:
    static int binOf(double seconds);
    static double secondsOf(int bin);

    // Bins from 1 µs to 100 s, each 1 % wider than the one before.
    static constexpr int kBins = 1852;
    std::vector<std::uint32_t> histogram_ = std::vector<std::uint32_t>(kBins, 0);
    long long frames_ = 0;
    std::array<float, kRecentFrames> recent_{};
    int recentCount_ = 0, recentNext_ = 0;
};

}  // namespace engine
