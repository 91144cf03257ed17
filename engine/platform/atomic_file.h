// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// Replacing a small file so that a crash or power loss at any moment leaves either the old content or
// the new one, never a mix or an empty file.
#include <cstdint>
#include <filesystem>
#include <span>

namespace engine {

// Writes `bytes` to a temporary file in the same folder as `file`, flushes it to disk, then renames it
// over `file` (and flushes the folder so the rename itself survives). On failure: a console error
// naming the file, the temporary file removed, `file` as it was, and false.
bool writeFileAtomically(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);

// Removes what writes cut short by a crash or a kill left in `folder`: regular files named
// "<file>.tmp-XXXXXX" (six letters or digits, as writeFileAtomically makes them), in that folder
// only. Each one removed is named on the console. Returns how many were removed.
int removeUnfinishedWrites(const std::filesystem::path& folder);

}  // namespace engine
