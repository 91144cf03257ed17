#pragma once
// The rules every level of the game keeps, checked by `skyway levels check` before content ships:
// its markers stand on the course, it has three or more checkpoints that its AI path passes in
// order and then the finish, fall volumes lie under every solid piece, coins lie along the line, a
// slow-motion zone sits at a ramp, and from the third level on there are hurdles, bumpers, props
// and moving pieces. Within a mode, time and reward grow from level to level.
#include <filesystem>
#include <string>
#include <vector>

#include "src/gameplay/level_file.h"

namespace skyway {

// What is wrong with one level (empty: nothing). `index` counts from 0 within its mode.
std::vector<std::string> checkLevel(const LevelData& level, int index, LevelType mode);

// What is wrong with `level` (number `index` from 0) coming after `previous` in the same mode.
std::vector<std::string> checkLevelOrder(const LevelData& previous, const LevelData& level, int index);

// `skyway levels check [--assets DIR]` and `skyway levels preview DIR [--assets DIR]`.
int runLevelsCommand(const std::vector<std::string>& args);

}  // namespace skyway
