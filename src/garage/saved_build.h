// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// Where a vehicle's build is saved: its record file, plus, for a build that was bought, a copy in the
// preferences store committed in the same transaction as the coins that paid for it. The copy is
// dropped once the record file holds the build; until then (the game was killed before the file was
// written, or the file could not be written) the copy is the vehicle's build, and the next read
// writes it to the file. A purchase is therefore found whole or not at all after any crash, while the
// record file keeps its format for the tools that read it.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/preferences.h"
#include "src/garage/player_data.h"

namespace skyway {

// "PendingRecord:" + the record's file name; a string holding the record's bytes in hexadecimal.
inline constexpr std::string_view kPendingRecordPrefix = "PendingRecord:";
std::string pendingRecordKey(std::string_view fileName);

// Writes the copy of `data` for `fileName` (inside the caller's transaction, so that it lands with
// the coins).
void stagePendingRecord(engine::Preferences& prefs, std::string_view fileName, const PlayerData& data);

// The copy kept for `fileName`, or none. A copy that holds no record gets a console error and is
// left as it is.
std::optional<PlayerData> pendingRecord(const engine::Preferences& prefs, std::string_view fileName);

// The vehicle's build: a kept copy if there is one (written to the record file first, and dropped
// once the file holds it), else the record file (none when it has no record; see loadRecordFile).
std::optional<PlayerData> loadBuild(engine::Preferences& prefs, const std::filesystem::path& dataFolder,
                                    std::string_view fileName);

// Writes `data` to the record file and drops any kept copy; false (the copy kept, with a console
// error) when the file could not be written.
bool saveBuild(engine::Preferences& prefs, const std::filesystem::path& dataFolder, std::string_view fileName,
               const PlayerData& data);

// At start: every record file that a kept copy is ahead of is brought up to date from it.
void settlePendingRecords(engine::Preferences& prefs, const std::filesystem::path& dataFolder);

}  // namespace skyway
