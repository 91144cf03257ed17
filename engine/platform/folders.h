// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The two folders a run depends on: the content folder it reads (settings, levels, vehicles, sounds,
// fonts, icons) and the data folder it writes (preferences, vehicle builds, screenshots).
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Every content folder holds this file; a folder without it is not the game's content.
inline constexpr const char* kContentMarkerFile = "settings/app.json";

bool holdsGameContent(const std::filesystem::path& folder);

// The places the content is looked for, in order. An explicit folder (`--assets`) is the only place
// looked at when given: a folder the player named is used or refused, never silently replaced.
struct ContentSearch {
    std::filesystem::path explicitFolder;    // --assets DIR
    std::string environmentFolder;           // $SKYWAY_ASSETS
    std::filesystem::path executableFolder;  // the folder of the running program (empty: unknown)
    // The source tree's content, looked at only when the program is the one built in `buildFolder`;
    // an installed copy never reads the tree it was built from.
    std::filesystem::path buildTreeContent;
    std::filesystem::path buildFolder;
    // The content folder of an installation, relative to its programs' folder ("../share/skyway-stunts").
    std::filesystem::path installedContentFromExecutable;

    // The places for this program: its own folder, $SKYWAY_ASSETS and the folders it was built with.
    static ContentSearch forThisProgram(const std::filesystem::path& explicitFolder);
};

struct ContentFolder {
    bool found = false;
    // The folder content paths are relative to. On Android the content is the app package's own
    // assets, read through SDL_RWops with paths relative to it, and this is empty.
    std::filesystem::path folder;
    std::vector<std::string> tried;  // each place looked at, as it reads in messages ("$SKYWAY_ASSETS (/x)")
    std::string error;               // why nothing was found, naming every place tried
    std::string warning;             // a place the player named that was passed over, and why
};

// The first place of the search that holds the content (on Android: the app package, unless an
// explicit folder is given).
ContentFolder findContentFolder(const ContentSearch& search);

// The data folder made ready for a run: created when missing, then checked to be a folder the game
// can write in (a file or a device such as /dev/null is not). Nothing, with `error` saying why, when
// it cannot be used.
std::optional<std::filesystem::path> prepareDataFolder(const std::filesystem::path& folder, std::string& error);

}  // namespace engine
