// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// A vehicle's build record on disk: one file per vehicle in the persistent data folder.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string_view>

#include "src/garage/player_data.h"

namespace skyway {

// A record is a few hundred bytes; anything larger than this is not one and is never read or written.
inline constexpr std::size_t kMaxRecordFileBytes = 64 * 1024;

// The data folder, then the vehicle's fileName. The fileName must be a plain file name: not empty,
// not absolute, no path separator, no ".."; anything else gets a console error and none.
std::optional<std::filesystem::path> recordFilePath(const std::filesystem::path& dataFolder, std::string_view fileName);

// The record held by `file`, or none. A missing file logs nothing (the vehicle has no record yet);
// a file that cannot be read or holds no PlayerData gets a console error naming it and why.
std::optional<PlayerData> loadRecordFile(const std::filesystem::path& file);

// Replaces `file` with exactly the bytes of `data`, atomically (see writeFileAtomically). False, with
// a console error, when it could not; the old file is then as it was.
bool saveRecordFile(const std::filesystem::path& file, const PlayerData& data);

}  // namespace skyway
