// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/replay/run_store.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "engine/engine.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/console.h"
#include "src/gameplay/level_file.h"

namespace skyway {

namespace {

// Stores run recordings on disk and decides which of them this game may still use. Saving encodes
// a run once and writes the same bytes as the last run and, if it beats the stored one, as its
// level's best. Reading passes a size-limited reader and the decoder; a best run must then also
// match its mode, its level and the running engine's version and physics. The same reader feeds
// the content hash that ties a recording to its level file.
std::optional<std::vector<std::uint8_t>> readSmallFile(const std::filesystem::path& file, std::size_t limit,
                                                        std::string& whyNot) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        whyNot = ec == std::errc::no_such_file_or_directory ? "there is no such file" : ec.message();
        return std::nullopt;
    }
    // Checked before reading, so an oversized file is never loaded into memory; a file of exactly
    // the limit passes.
    if (size > limit) {
        whyNot = "it is larger than any recording";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        whyNot = "it cannot be read";
        return std::nullopt;
    }
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        whyNot = "it cannot be read";
        return std::nullopt;
    }
    return bytes;
}

const char* modeFileName(int mode) { return mode == 0 ? "riveradu" : "rarizoru"; }

}  // namespace

RunStore::RunStore(const std::filesystem::path& dataFolder) : folder_(dataFolder / "replays") {}

std::filesystem::path RunStore::bestRunFile(int mode, int level) const {
    char name[48];
    std::snprintf(name, sizeof name, "best-%s-%02d.run", modeFileName(mode), level);
    return folder_ / name;
}

SavedRun RunStore::save(const RunRecording& run) {
    SavedRun saved;
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) {
        engine::Console::error("Could not keep the run: the folder " + folder_.string() + " cannot be made (" +
                               ec.message() + ")");
        return saved;
    }
    const std::vector<std::uint8_t> bytes = encodeRunRecording(run);
    saved.last = engine::writeFileAtomically(lastRunFile(), bytes);
    if (run.outcome != RunRecording::Outcome::Complete) return saved;
    // best() returns only runs that pass this game's physics check, so plain step counts can be
    // compared. A tie keeps the older run: 1500 steps against a kept 1500 changes nothing, 1499
    // replaces it.
    const auto kept = best(run.mode, run.level);
    if (kept && kept->raceSteps() <= run.raceSteps()) return saved;
    saved.newBest = engine::writeFileAtomically(bestRunFile(run.mode, run.level), bytes);
    return saved;
}

std::optional<RunRecording> RunStore::best(int mode, int level) const {
    const auto file = bestRunFile(mode, level);
    // A level without a best run is ordinary, so this case stays silent, unlike the ones below.
    if (!std::filesystem::exists(file)) return std::nullopt;
    std::string why;
    auto run = loadRunRecording(file, why);
    if (!run) {
        engine::Console::warning("The best run of this level is not used: " + why);
        return std::nullopt;
    }
    // The file name alone is not trusted: a recording copied under another level's name would
    // otherwise set the time to beat there.
    if (run->outcome != RunRecording::Outcome::Complete || run->mode != mode || run->level != level) {
        engine::Console::warning("The best run of this level is not used: " + file.string() +
                                 " holds another run");
        return std::nullopt;
    }
    if (const std::string whyNot = whyThisGameCannotReplay(*run); !whyNot.empty()) {
        engine::Console::info("The best run of this level is not used: " + whyNot);
        return std::nullopt;
    }
    return run;
}

void RunStore::removeLeftovers() const {
    std::error_code ec;
    // A missing folder sets the error code, so the loop never starts. A failed removal does not
    // end it, because the increment sets the code anew before it is tested.
    for (auto it = std::filesystem::directory_iterator(folder_, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.find(".run.tmp-") != std::string::npos) std::filesystem::remove(it->path(), ec);
    }
}

std::optional<RunRecording> loadRunRecording(const std::filesystem::path& file, std::string& whyNot) {
    std::string why;
    auto bytes = readSmallFile(file, RunRecording::kMaxBytes, why);
    if (bytes) {
        if (auto run = decodeRunRecording(*bytes, &why)) return run;
    }
    // The caller's text is written only on failure, with the reader's or the decoder's reason at
    // its end.
    whyNot = file.string();
    whyNot.insert(whyNot.begin(), '"');
    whyNot += "\" is no run recording this game can read: " + why;
    return std::nullopt;
}

std::string whyThisGameCannotReplay(const RunRecording& run) {
    engine::Engine& engine = engine::Engine::current();
    return whyNotReplayable(run, engine.appInfo().version, engine.clock().fixedDeltaTime(), engine.physics().subSteps());
}

std::string whyThisGameCannotReplay(const RunRecording& run, const std::filesystem::path& assetsFolder) {
    // Version and physics come first because they need no file access; the level list is loaded
    // only when they match.
    if (std::string why = whyThisGameCannotReplay(run); !why.empty()) return why;
    std::string error;
    const auto levels = loadLevelList(assetsFolder, error);
    if (!levels) return "the game's level list cannot be read: " + error;
    const auto& files = run.mode == 0 ? levels->riveRadu : levels->raRizoru;
    const char* modeName = run.mode == 0 ? "RiveRadu" : "RARizoru";
    // Must precede the indexing below: with 15 files, levels up to 14 pass and 15 is refused.
    if (run.level >= static_cast<int>(files.size()))
        return "the game has no level " + std::to_string(run.level) + " of " + modeName;
    if (fileContentHash(files[run.level]) != run.levelHash)
        return "level " + std::to_string(run.level) + " of " + modeName + " is not the one it was recorded on";
    return {};
}

std::uint64_t fileContentHash(const std::filesystem::path& file) {
    std::string why;
    // The reason is dropped; callers see only the 0.
    const auto bytes = readSmallFile(file, 64 * 1024 * 1024, why);
    return bytes ? contentHash(*bytes) : 0;
}

}  // namespace skyway
