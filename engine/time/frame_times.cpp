// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "engine/time/frame_times.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace engine {

namespace {
// Sorts each frame time into a logarithmic histogram and also writes it to a ring of the latest
// frames, so percentiles can be read over the whole run or just lately. add() feeds both stores.
// whole() walks the histogram and recent() sorts a copy of the ring, and describe() turns either
// result into text in milliseconds.
constexpr double kShortest = 1e-6;
const double kStep = std::log(1.01);
}  // namespace

int FrameTimes::binOf(double seconds) {
    // Written as a negated comparison so that NaN lands in bin 0 too, along with zero and negative
    // times.
    if (!(seconds > kShortest)) return 0;
    return std::min(kBins - 1, static_cast<int>(std::log(seconds / kShortest) / kStep));
}

// Gives the middle of the bin on the logarithmic scale: 1 ms falls in bin 694, which reads back as
// about 1.003 ms.
double FrameTimes::secondsOf(int bin) { return kShortest * std::exp((bin + 0.5) * kStep); }

void FrameTimes::add(double seconds) {
    ++histogram_[binOf(seconds)];
    ++frames_;
    recent_[recentNext_] = static_cast<float>(seconds);
    recentNext_ = (recentNext_ + 1) % kRecentFrames;
    recentCount_ = std::min(recentCount_ + 1, kRecentFrames);
}

FrameTimes::Percentiles FrameTimes::whole() const {
    Percentiles p;
    p.frames = frames_;
    if (frames_ == 0) return p;
    // The frame at each rank, counted up through the bins.
    auto at = [&](double share) {
        // Nearest rank, counted from 0: the median of 5 frames is ceil(2.5) - 1 = 2, the third
        // shortest.
        const long long rank = std::min(frames_ - 1, static_cast<long long>(std::ceil(share * frames_)) - 1);
        long long seen = 0;
        for (int bin = 0; bin < kBins; ++bin) {
            seen += histogram_[bin];
            if (seen > rank) return secondsOf(bin);
        }
        return secondsOf(kBins - 1);
    };
    p.median = at(0.5);
    p.p95 = at(0.95);
    p.p99 = at(0.99);
    return p;
}

FrameTimes::Percentiles FrameTimes::recent() const {
    Percentiles p;
    p.frames = recentCount_;
    if (recentCount_ == 0) return p;
    std::array<float, kRecentFrames> sorted = recent_;
    // Until the ring has filled, only its first recentCount_ entries hold frames. Sorting a copy
    // leaves the write order of recent_ intact.
    std::sort(sorted.begin(), sorted.begin() + recentCount_);
    auto at = [&](double share) {
        const int rank = std::clamp(static_cast<int>(std::ceil(share * recentCount_)) - 1, 0, recentCount_ - 1);
        return static_cast<double>(sorted[rank]);
    };
    p.median = at(0.5);
    p.p95 = at(0.95);
    p.p99 = at(0.99);
    return p;
}

std::string FrameTimes::describe(const Percentiles& p) {
    char text[160];
    std::snprintf(text, sizeof text, "median %.2f ms, 95th %.2f ms, 99th %.2f ms (%lld frames)", p.median * 1000,
                  p.p95 * 1000, p.p99 * 1000, p.frames);
    return text;
}

}  // namespace engine
