// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// A top-down picture of a level for designers: the course, ramps, checkpoints, jump zones, hurdles,
// bumpers, props, coins, the gates and the AI path, north (+Z) up.
#include <filesystem>
#include <string>

#include "src/gameplay/level_file.h"

namespace skyway {

bool writeLevelPreview(const LevelData& level, const std::filesystem::path& file, std::string& error);

}  // namespace skyway
