// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// Frame time percentiles: over the whole run (a histogram) and over the latest frames.
#include <gtest/gtest.h>

#include "engine/time/frame_times.h"
#include "tests/support/test_game.h"

namespace {

using engine::FrameTimes;

TEST(FrameTimesTest, PercentilesOfTheWholeRunAndOfTheLatestFrames) {
    FrameTimes times;
    EXPECT_EQ(times.whole().frames, 0);
    EXPECT_EQ(times.whole().median, 0);
    // 1..100 ms, shuffled: the median is the 50th, the 95th the 95th, the 99th the 99th.
    for (int i = 0; i < 100; ++i) times.add(((i * 37) % 100 + 1) / 1000.0);
    struct Case {
        FrameTimes::Percentiles p;
        double median, p95, p99;
        long long frames;
    };
    const Case cases[] = {{times.whole(), 0.050, 0.095, 0.099, 100}, {times.recent(), 0.050, 0.095, 0.099, 100}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.p.frames, c.frames);
        EXPECT_NEAR(c.p.median, c.median, c.median * 0.006);  // bins are 1 % wide
        EXPECT_NEAR(c.p.p95, c.p95, c.p95 * 0.006);
        EXPECT_NEAR(c.p.p99, c.p99, c.p99 * 0.006);
    }
    // A slow stretch at the end: the latest frames show it at once, the whole run hardly.
    for (int i = 0; i < 10000; ++i) times.add(0.002);
    for (int i = 0; i < FrameTimes::kRecentFrames; ++i) times.add(0.020);
    EXPECT_NEAR(times.recent().median, 0.020, 1e-9);
    EXPECT_EQ(times.recent().frames, FrameTimes::kRecentFrames);
    EXPECT_NEAR(times.whole().median, 0.002, 0.002 * 0.006);
    EXPECT_NEAR(times.whole().p99, 0.020, 0.020 * 0.006);
    // Beyond the histogram's ends: counted in its first and last bins, never out of bounds.
    times.add(0);
    times.add(1e9);
    EXPECT_EQ(times.whole().frames, 100 + 10000 + FrameTimes::kRecentFrames + 2);
}

TEST(FrameTimesTest, TheCommandLinePrintsThemAtExit) {
    skyway::test::TempFolder data;
    std::string out;
    ASSERT_EQ(skyway::test::runSkyway("--headless --frames 90 --frame-stats --data-dir " + data.path().string(), out), 0)
        << out;
    const size_t at = out.find("frame times: median ");
    ASSERT_NE(at, std::string::npos) << out;
    EXPECT_NE(out.find(" ms (90 frames)", at), std::string::npos) << out;
    EXPECT_NE(out.find("95th ", at), std::string::npos) << out;
    EXPECT_NE(out.find("99th ", at), std::string::npos) << out;
}

}  // namespace
