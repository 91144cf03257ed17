// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// Where recordings are kept: the data folder's "replays" folder holds the last run ("last.run") and
// the best completed run of each level ("best-riveradu-03.run"), and nothing else. Every write is
// atomic, so a crash or a kill while saving leaves the recording there before as it was.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "src/replay/run_recording.h"

namespace skyway {

struct SavedRun {
    bool last = false;     // kept as the last run
    bool newBest = false;  // and as its level's best
};

class RunStore {
public:
    explicit RunStore(const std::filesystem::path& dataFolder);

    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path lastRunFile() const { return folder_ / "last.run"; }
    std::filesystem::path bestRunFile(int mode, int level) const;

    // Keeps `run` as the last run, and as its level's best when it is complete and faster than the
    // best kept there (or that one is missing, unreadable or no longer replayable by this game).
    // Console errors when a file cannot be written.
    SavedRun save(const RunRecording& run);
    // The level's best run when there is one this game can replay.
    std::optional<RunRecording> best(int mode, int level) const;
    // Removes what interrupted writes left behind (their temporary files).
    void removeLeftovers() const;

private:
    std::filesystem::path folder_;
};

// Reads a recording file, size-limited. None, with `whyNot` naming the file and saying what is wrong
// with it, when it cannot be read or holds no recording.
std::optional<RunRecording> loadRunRecording(const std::filesystem::path& file, std::string& whyNot);

// What this game's build replays: its version, physics step and sub-steps (empty when it can).
std::string whyThisGameCannotReplay(const RunRecording& run);
// The same, and also whether the level it was recorded on is still the level of the game's content.
std::string whyThisGameCannotReplay(const RunRecording& run, const std::filesystem::path& assetsFolder);

// The content hash of a file (0 when it cannot be read).
std::uint64_t fileContentHash(const std::filesystem::path& file);

}  // namespace skyway
