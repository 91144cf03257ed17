// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/garage/record_file.h"

#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "engine/platform/console.h"
#include "engine/platform/atomic_file.h"

namespace skyway {

namespace fs = std::filesystem;

// Builds the path of a vehicle's record and moves records between disk and PlayerData, leaving the
// byte format to encodePlayerData and decodePlayerData. The name test looks for ".." anywhere, so
// "a..b" is refused too. Loading and saving take a finished path and don't repeat that test. Both
// apply the same size limit, so a record too large to load is not written.
std::optional<fs::path> recordFilePath(const fs::path& dataFolder, std::string_view fileName) {
    bool plain = !fileName.empty() && fileName != "." && fileName.find("..") == std::string_view::npos &&
                 fileName.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
    if (!plain) {
        std::string shown(fileName);
        for (char& c : shown)
            if (static_cast<unsigned char>(c) < 0x20) c = '?';
        engine::Console::error("Vehicle record file name \"" + shown +
                               "\" is not a plain file name; the record is not read or saved");
        return std::nullopt;
    }
    return dataFolder / fileName;
}

std::optional<PlayerData> loadRecordFile(const fs::path& file) {
    const std::string where = "Vehicle record \"" + file.string() + "\"";
    std::error_code ec;
    auto status = fs::status(file, ec);
    // Tested before ec, which can also be set for a missing file; this order keeps a vehicle
    // without a record silent.
    if (status.type() == fs::file_type::not_found) return std::nullopt;
    if (ec || status.type() != fs::file_type::regular) {
        engine::Console::error(where + " is not a readable file");
        return std::nullopt;
    }

    std::ifstream in(file, std::ios::binary);
    // The extra byte reveals an oversized file: a count of 65537 is over the limit, however much
    // more follows.
    std::vector<std::uint8_t> bytes(kMaxRecordFileBytes + 1);
    if (in.is_open()) in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Reaching the end before the buffer is full sets the fail bit. That is the normal case here,
    // so only bad() counts as a read error.
    if (!in.is_open() || in.bad()) {
        engine::Console::error(where + " could not be read");
        return std::nullopt;
    }
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (bytes.size() > kMaxRecordFileBytes) {
        engine::Console::error(where + " is too large to be a vehicle record");
        return std::nullopt;
    }

    std::string whyNot;
    auto data = decodePlayerData(bytes, &whyNot);
    if (!data) engine::Console::error(where + " holds no PlayerData: " + whyNot);
    return data;
}

bool saveRecordFile(const fs::path& file, const PlayerData& data) {
    auto bytes = encodePlayerData(data);
    if (bytes.size() > kMaxRecordFileBytes) {
        engine::Console::error("Vehicle record \"" + file.string() + "\" not saved: its name is too long");
        return false;
    }
    return engine::writeFileAtomically(file, bytes);
}

}  // namespace skyway
