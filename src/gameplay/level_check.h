// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The rules every level of the game keeps, checked by `skyway levels check` before content ships:
// its markers stand on the course, it has three or more checkpoints that its AI path passes in
// order and then the finish, fall volumes lie under every solid piece, coins lie along the line, a
// slow-motion zone sits at a ramp, and from the third level on there are hurdles, bumpers, props
// and moving pieces. Within a mode, time and reward grow from level to level.
//
// Stunts are checked against the slowest vehicle's top speed: the car leaving a mega ramp's lip at
// the pace the run-up allows (the AI path's pace there, never above the top speed, less what the
// climb costs) comes down on a drivable top; a loop is entered fast enough to stay on its roof; and
// the time limit is at least `kTimeLimitOverAutopilot` times what the autopilot took.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "src/gameplay/level_file.h"

namespace skyway {

constexpr float kTimeLimitOverAutopilot = 1.3f;

// What is wrong with one level (empty: nothing). `index` counts from 0 within its mode;
// `topSpeed` (speed read-out units) is the slowest vehicle's.
std::vector<std::string> checkLevel(const LevelData& level, int index, LevelType mode, float topSpeed);

// The stunt rules alone (part of `checkLevel`): jumps, loops and the time limit.
std::vector<std::string> checkStunts(const LevelData& level, float topSpeed);

// The top speed of the slowest vehicle in assets/vehicles/vehicles.json; none (with `error`) if unreadable.
std::optional<float> slowestTopSpeed(const std::filesystem::path& assets, std::string& error);

// What is wrong with `level` (number `index` from 0) coming after `previous` in the same mode.
std::vector<std::string> checkLevelOrder(const LevelData& previous, const LevelData& level, int index);

// `skyway levels check [--assets DIR]` and `skyway levels preview DIR [--assets DIR]`.
int runLevelsCommand(const std::vector<std::string>& args);

}  // namespace skyway
