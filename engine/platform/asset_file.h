// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// Every read of the game's content (settings, interface content, levels, vehicles, fonts, pictures,
// sounds, models, icons) goes through readAsset: one whole file, read through SDL's SDL_RWops, with a
// size limit and a clear reason when it cannot be had.
//
// On Android the content is the app package's assets: SDL_RWFromFile reads them by their path
// relative to the package (the content folder of a phone run is empty, so a path made from it is
// that relative path). On the desktop the same reading code runs on an SDL_RWops of the engine's own
// over the file, so that a headless run reads its content without loading SDL.
//
// Save files (preferences, vehicle records, caches in the data folder) are not content and are read
// where they are kept.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

enum class AssetProblem {
    None,
    Missing,     // no such file (on Android: no such asset in the package)
    Folder,      // a folder, not a file
    TooLarge,    // more bytes than the reader's limit
    Unreadable,  // there, but it cannot be opened or read (permissions, an I/O error)
};

struct AssetBytes {
    std::vector<std::uint8_t> bytes;
    AssetProblem problem = AssetProblem::None;
    // Why there are no bytes, worded to follow the file's name: "is missing", "is a folder, not a
    // file", "is larger than 1 MiB", "cannot be read (Permission denied)".
    std::string error;

    explicit operator bool() const { return problem == AssetProblem::None; }
    std::string_view text() const { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }
};

// The whole of `file`, at most `maxBytes` of it (an empty file is read as no bytes).
AssetBytes readAsset(const std::filesystem::path& file, std::size_t maxBytes);

// Whether `file` is a piece of content that readAsset can read (a file, not a folder), without
// reading it: for content looked for under several names (a sound as .wav or .ogg).
bool assetExists(const std::filesystem::path& file);

// Content served from somewhere other than the content folder's files, as the app package is on a
// phone: given a path, its bytes, or nothing when there is no such piece of content. While one is
// set, readAsset and assetExists ask it and nothing else, so a run on content that exists nowhere
// on disk shows that every read of it came through them. Empty: the files (the default).
using AssetSource = std::function<std::optional<std::vector<std::uint8_t>>(const std::filesystem::path&)>;
void setAssetSource(AssetSource source);

// A limit in words, for messages: "1 MiB", "64 KiB", "300 bytes".
std::string sizeInWords(std::size_t bytes);

}  // namespace engine
