// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The figures of the game's speed table: each benchmark that measures one reports it here, and
// skyway_bench prints the whole table, target beside figure, when its run ends (bench/main.cpp).
// A row whose benchmark did not run (filtered out, or not written yet) says so.
#include <string>

namespace bench {

// The rows, in the table's order.
inline constexpr const char* kAutopilotFactorRow = "autopilot real-time factor, per level (whole process)";
inline constexpr const char* kFrameOverBareBulletRow = "headless frame / a truly bare Bullet step of the same world";
inline constexpr const char* kDrivingFrameRow = "driving frame Low / Medium / High";
inline constexpr const char* kLaunchRow = "launch to the first menu frame, windowed";

void reportFigure(const std::string& row, const std::string& figure);
// The table, as printed at the end of the run.
std::string speedTable();

}  // namespace bench
