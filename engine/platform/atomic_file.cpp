// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "engine/platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/console.h"

namespace engine {
namespace {

// A write may take fewer bytes than it was given: if 4 of 10 go through, the next round sends the
// other 6. On failure errno is left for the caller to report.
bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Makes a finished rename durable; a folder that cannot be opened or flushed changes nothing about
// the file's content, so this is best effort.
void flushFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

// Fills a temporary file next to the target, flushes it and renames it over the target, so a
// reader finds either the old content or all of the new. Sharing the folder keeps both on one file
// system, which rename needs.
bool writeFileAtomically(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
    // mkstemp replaces the six X in place. isUnfinishedWriteName looks for this marker and length,
    // so change them together.
    std::string temp = file.string() + ".tmp-XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        engine::Console::error("Could not save \"" + file.string() + "\": " + std::strerror(errno));
        return false;
    }
    // mkstemp makes the file private to its owner; a saved file gets the usual permissions.
    bool ok = ::fchmod(fd, 0644) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
    int writeError = errno;
    // Closing can report a late write error; an earlier failure keeps its own errno.
    if (::close(fd) != 0 && ok) {
        ok = false;
        writeError = errno;
    }
    // Only after the flush, or a crash could leave the final name on incomplete content.
    if (ok && ::rename(temp.c_str(), file.c_str()) != 0) {
        ok = false;
        writeError = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        engine::Console::error("Could not save \"" + file.string() + "\": " + std::strerror(writeError));
        return false;
    }
    // A bare file name has no parent path and lies in the current folder.
    flushFolder(file.has_parent_path() ? file.parent_path() : std::filesystem::path("."));
    return true;
}

namespace {

// Matches the names writeFileAtomically makes: in "a.json.tmp-Ab12Cd", 17 characters long, the
// marker starts at 6. Something must stand before the marker, so ".tmp-Ab12Cd" alone is refused.
bool isUnfinishedWriteName(std::string_view name) {
    constexpr std::string_view kMarker = ".tmp-";
    constexpr size_t kRandomPart = 6;
    if (name.size() <= kMarker.size() + kRandomPart) return false;
    const size_t marker = name.size() - kRandomPart - kMarker.size();
    if (name.substr(marker, kMarker.size()) != kMarker) return false;
    for (char c : name.substr(name.size() - kRandomPart))
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

}  // namespace

// Must not overlap with a save into the same folder, whose temporary file matches too. A folder
// that cannot be opened counts as 0.
int removeUnfinishedWrites(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    if (ec) return 0;
    // Collected first, so that nothing is deleted while the folder is being listed.
    std::vector<std::filesystem::path> found;
    for (const auto& entry : it) {
        // Never through a link: only our own files, and only in this folder.
        if (!entry.is_regular_file(ec) || entry.is_symlink(ec)) continue;
        if (isUnfinishedWriteName(entry.path().filename().string())) found.push_back(entry.path());
    }
    int removed = 0;
    for (const auto& file : found) {
        // Returns false without an error when the file is already gone; that is neither counted
        // nor reported.
        if (std::filesystem::remove(file, ec)) {
            ++removed;
            Console::info("Removed \"" + file.string() + "\", left by a save that was cut short");
        } else if (ec) {
            Console::warning("Could not remove \"" + file.string() + "\", left by a save that was cut short: " +
                             ec.message());
        }
    }
    return removed;
}

}  // namespace engine
