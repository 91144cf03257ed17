// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// What the fuzz targets share: a quiet console, a scratch folder for readers that take files, and a
// trap for a broken promise of the reader under test.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/platform/console.h"

namespace fuzz {

// The reader's console lines would drown the fuzzer's own: they are counted, not printed.
inline void quiet() {
    static const bool once = (engine::Console::setEcho(false), true);
    (void)once;
}

inline std::string_view text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A folder of this process for the files a reader is handed (in memory when /dev/shm is there).
inline const std::filesystem::path& scratch() {
    static const std::filesystem::path folder = [] {
        std::error_code ec;
        std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
        auto made = base / ("skyway-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(made);
        std::atexit([] { std::filesystem::remove_all(scratch()); });
        return made;
    }();
    return folder;
}

inline std::filesystem::path writeFile(const std::filesystem::path& relative, std::string_view content) {
    const auto file = scratch() / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(content.data(), static_cast<std::streamsize>(content.size()));
    return file;
}

// A promise of the reader was broken: stop here, so the input is kept as a crash.
[[noreturn]] inline void broken() { __builtin_trap(); }
inline void check(bool promise) {
    if (!promise) broken();
}

}  // namespace fuzz
