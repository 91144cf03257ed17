// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/garage/saved_build.h"

#include <cstdint>
#include <vector>

#include "engine/platform/console.h"
#include "src/garage/record_file.h"

namespace skyway {

namespace {

// Keeps a vehicle's build in two places: its record file and, for a bought build, a hexadecimal
// copy in the preferences. stagePendingRecord writes the copy; loadBuild prefers a readable copy
// to the file, and settlePendingRecords runs that same path for each kept key. Both loadBuild and
// saveBuild write the record file first and drop the copy after the write succeeds, so the build
// is in at least one place at every moment. recordFilePath decides first whether a file name may
// be used, and a refused name ends the load or save.
constexpr char kHexDigits[] = "0123456789abcdef";

// Two digits per byte, high half first: 0x3a becomes "3a".
std::string toHex(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    text.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        text += kHexDigits[b >> 4];
        text += kHexDigits[b & 0x0f];
    }
    return text;
}

// Accepts just the lower-case digits that toHex writes: 'c' gives 12, while 'C' gives -1.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Refuses the whole text on an odd length or a single bad digit. Empty text gives an empty vector
// rather than none, so judging it is left to decodePlayerData.
std::optional<std::vector<std::uint8_t>> fromHex(std::string_view text) {
    if (text.size() % 2 != 0) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 2);
    for (size_t i = 0; i < text.size(); i += 2) {
        const int high = hexValue(text[i]), low = hexValue(text[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes.push_back(static_cast<std::uint8_t>(high << 4 | low));
    }
    return bytes;
}

// Drops the copy kept for `fileName` now that its record file holds it; a copy that cannot be
// dropped is harmless (it holds what the file holds) and goes at the next save.
void dropPendingRecord(engine::Preferences& prefs, std::string_view fileName) {
    const std::string key = pendingRecordKey(fileName);
    if (prefs.hasKey(key)) prefs.deleteKey(key);
}

}  // namespace

std::string pendingRecordKey(std::string_view fileName) {
    std::string key(kPendingRecordPrefix);
    key += fileName;
    return key;
}

void stagePendingRecord(engine::Preferences& prefs, std::string_view fileName, const PlayerData& data) {
    prefs.setString(pendingRecordKey(fileName), toHex(encodePlayerData(data)));
}

std::optional<PlayerData> pendingRecord(const engine::Preferences& prefs, std::string_view fileName) {
    const std::string key = pendingRecordKey(fileName);
    if (!prefs.hasKey(key)) return std::nullopt;
    const std::string text = prefs.getString(key);
    // Starts as the reason for a failed fromHex, because that case sets no message of its own; the
    // size check and decodePlayerData can replace it.
    std::string whyNot = "it is not hexadecimal text";
    std::optional<PlayerData> data;
    // The limit is in bytes and the text has two characters per byte, hence the doubling. Checking
    // before fromHex avoids decoding an oversized text.
    if (text.size() > 2 * kMaxRecordFileBytes) whyNot = "it is too large to be a vehicle record";
    else if (auto bytes = fromHex(text)) data = decodePlayerData(*bytes, &whyNot);
    if (!data) engine::Console::error("Preference \"" + key + "\" holds no vehicle build (" + whyNot + "); ignored");
    return data;
}

std::optional<PlayerData> loadBuild(engine::Preferences& prefs, const std::filesystem::path& dataFolder,
                                    std::string_view fileName) {
    const auto path = recordFilePath(dataFolder, fileName);
    if (!path) return std::nullopt;  // recordFilePath said why
    if (auto kept = pendingRecord(prefs, fileName)) {
        if (saveRecordFile(*path, *kept)) dropPendingRecord(prefs, fileName);
        else
            engine::Console::error("The bought build of \"" + std::string(fileName) +
                                   "\" stays in the preferences until its record file can be written");
        // Returned even when the file could not be written, since the file may still hold the
        // build from before the purchase. A copy that cannot be decoded does not get here, and the
        // file is read instead.
        return kept;
    }
    return loadRecordFile(*path);
}

bool saveBuild(engine::Preferences& prefs, const std::filesystem::path& dataFolder, std::string_view fileName,
               const PlayerData& data) {
    const auto path = recordFilePath(dataFolder, fileName);
    if (!path) return false;
    if (!saveRecordFile(*path, data)) {
        if (prefs.hasKey(pendingRecordKey(fileName)))
            engine::Console::error("The bought build of \"" + std::string(fileName) +
                                   "\" stays in the preferences until its record file can be written");
        return false;
    }
    dropPendingRecord(prefs, fileName);
    return true;
}

void settlePendingRecords(engine::Preferences& prefs, const std::filesystem::path& dataFolder) {
    // The loaded build is discarded; the call is made for its write to the file. Cutting the
    // prefix turns "PendingRecord:car" back into the file name "car".
    for (const std::string& key : prefs.keysWithPrefix(kPendingRecordPrefix))
        loadBuild(prefs, dataFolder, std::string_view(key).substr(kPendingRecordPrefix.size()));
}

}  // namespace skyway
