// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "engine/platform/folders.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <SDL.h>

namespace engine {
namespace fs = std::filesystem;

namespace {

// Finds the folder the game reads from and prepares the one it writes to. The search is filled
// from the command line, environment, SDL and build-time paths, then tried place by place until
// one holds the marker file. Each place tried is recorded, so a failure can list them all. The
// filesystem checks use error codes, turning an unreadable path into a refusal or a message
// instead of an exception.
std::string inQuotes(const fs::path& p) {
    std::string text = "\"";
    text += p.string();
    text += '"';
    return text;
}

// Whether `inner` is `outer` or lies somewhere inside it (both made absolute, links resolved).
bool isInside(const fs::path& inner, const fs::path& outer) {
    std::error_code ec;
    // The weak form accepts a path whose last parts do not exist yet; the plain canonical form
    // would report an error.
    const fs::path a = fs::weakly_canonical(inner, ec);
    if (ec) return false;
    const fs::path b = fs::weakly_canonical(outer, ec);
    if (ec || b.empty()) return false;
    // Compares whole path elements, not characters. With outer "/a/build", inner "/a/build/bin"
    // matches up to the end of `b` and is inside, while "/a/build2" stops at "build" and is not.
    auto [end, _] = std::mismatch(b.begin(), b.end(), a.begin(), a.end());
    // A trailing separator leaves an empty last element in `b`.
    return end == b.end() || (std::next(end) == b.end() && end->empty());
}

}  // namespace

bool holdsGameContent(const fs::path& folder) {
    std::error_code ec;
    return !folder.empty() && fs::is_regular_file(folder / kContentMarkerFile, ec);
}

ContentSearch ContentSearch::forThisProgram(const fs::path& explicitFolder) {
    ContentSearch search;
    search.explicitFolder = explicitFolder;
    if (const char* env = std::getenv("SKYWAY_ASSETS")) search.environmentFolder = env;
    // SDL allocates this string and the caller frees it. On null the executable folder stays
    // empty, and findContentFolder then skips both the installation and the build tree.
    if (char* base = SDL_GetBasePath()) {
        search.executableFolder = base;
        SDL_free(base);
    }
    search.installedContentFromExecutable = SKYWAY_INSTALLED_CONTENT;
    search.buildTreeContent = SKYWAY_ASSETS_DIR;
    search.buildFolder = SKYWAY_BUILD_DIR;
    return search;
}

ContentFolder findContentFolder(const ContentSearch& s) {
    ContentFolder result;
    auto tryPlace = [&](const std::string& label, const fs::path& folder) {
        // Recorded before the check, so places that fail still appear in the error text.
        result.tried.push_back(label + " " + inQuotes(folder));
        if (!holdsGameContent(folder)) return false;
        result.folder = folder;
        result.found = true;
        return true;
    };
    // Joins the places into one phrase: three of them read "A, B or C", a single one has no
    // separator.
    auto failure = [&](std::string why) {
        why += " (no ";
        why += kContentMarkerFile;
        why += " in ";
        for (size_t i = 0; i < result.tried.size(); ++i) {
            if (i) why += i + 1 == result.tried.size() ? " or " : ", ";
            why += result.tried[i];
        }
        why += ')';
        result.error = std::move(why);
        return result;
    };

    if (!s.explicitFolder.empty()) {
        if (tryPlace("--assets", s.explicitFolder)) return result;
        return failure("The folder given with --assets does not hold the game's content");
    }
#if defined(__ANDROID__)
    // The content is packaged in the app; SDL reads a relative path from the package's assets.
    if (SDL_RWops* marker = SDL_RWFromFile(kContentMarkerFile, "rb")) {
        SDL_RWclose(marker);
        result.found = true;
        return result;
    }
    result.tried.push_back("the app package's assets");
#endif
    if (!s.environmentFolder.empty()) {
        if (tryPlace("$SKYWAY_ASSETS", s.environmentFolder)) return result;
        // The warning stays in the result even when a later place succeeds, so a caller can see
        // `found` and a warning together.
        result.warning = "$SKYWAY_ASSETS " + inQuotes(fs::path(s.environmentFolder)) + " does not hold the game's content (no " +
                         kContentMarkerFile + "); looking further";
    }
    // The relative part is folded by text alone: "/usr/bin/" with "../share/skyway-stunts" becomes
    // "/usr/share/skyway-stunts", which also reads better in messages.
    if (!s.executableFolder.empty() &&
        tryPlace("the installation", (s.executableFolder / s.installedContentFromExecutable).lexically_normal()))
        return result;
    // The tests before tryPlace short-circuit, so a program outside the build folder does not list
    // the build tree among the places tried.
    if (!s.buildTreeContent.empty() && !s.executableFolder.empty() && isInside(s.executableFolder, s.buildFolder) &&
        tryPlace("the build tree", s.buildTreeContent))
        return result;
    if (result.tried.empty()) return failure("The game's content was not found: there was nowhere to look");
    return failure("The game's content was not found; give its folder with --assets DIR or $SKYWAY_ASSETS");
}

std::optional<fs::path> prepareDataFolder(const fs::path& folder, std::string& error) {
    // Sets the message and yields nullopt, so each check below can report and leave in one return
    // statement.
    auto refuse = [&](const std::string& why) {
        error = "The data folder " + inQuotes(folder) + " cannot be used: " + why;
        return std::nullopt;
    };
    if (folder.empty()) return refuse("no folder was given");
    std::error_code ec;
    if (!fs::exists(folder, ec)) {
        fs::create_directories(folder, ec);
        if (ec) return refuse("it could not be created (" + ec.message() + ")");
    }
    if (!fs::is_directory(folder, ec)) return refuse("it is not a folder");
    // Writing is what the game does there, so a file is written and removed to prove it can.
    std::string probe = (folder / ".skyway-write-check-XXXXXX").string();
    // mkstemp replaces the six X characters in `probe` itself, so the string then holds the real
    // name that unlink needs. It creates a new file and does not open an existing one, so the
    // player's files are not touched.
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) return refuse(std::string("the game cannot write in it (") + std::strerror(errno) + ")");
    ::close(fd);
    ::unlink(probe.c_str());
    return folder;
}

}  // namespace engine
