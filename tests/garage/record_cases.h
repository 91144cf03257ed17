// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// Build records that exercise the corners of the file format: empty, non-ASCII and long names (the
// length prefix grows a byte at 128 and at 16384 bytes), extreme levels and unusual float values.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "src/garage/player_data.h"

namespace skyway::test {

struct RecordCase {
    std::string label;
    PlayerData data;
};

inline PlayerData withLevels(PlayerData d, std::int32_t engine, std::int32_t turbo, std::int32_t tires,
                             std::int32_t suspension, std::int32_t nitro, std::int32_t transmission) {
    d.currentEngine = engine;
    d.currentTurbo = turbo;
    d.currentTires = tires;
    d.currentSuspension = suspension;
    d.currentNitro = nitro;
    d.currentTransmission = transmission;
    return d;
}

inline std::vector<RecordCase> recordCases() {
    using limits = std::numeric_limits<std::int32_t>;
    std::string accented;
    for (int i = 0; i < 100; ++i) accented += "\xC3\xA9";  // "é" x 100: 200 bytes, 100 characters
    return {
        {"fresh", PlayerData("car_01.dat", 0.5f, 0.25f, 1.0f, 3)},
        {"empty name", PlayerData("", 0.0f, 0.0f, 0.0f, 0)},
        {"non-ASCII name", PlayerData("\xC5\xA0koda \xC3\x96l \xE2\x9C\x93 \xE8\xBB\x8A \xF0\x9F\x9A\x97", 0.1f, 0.2f, 0.3f, 1)},
        {"127-byte name", PlayerData(std::string(127, 'a'), 1, 1, 1, 0)},
        {"128-byte name", PlayerData(std::string(128, 'b'), 1, 1, 1, 0)},
        {"200-byte accented name", PlayerData(accented, 0.75f, 0.5f, 0.125f, 2)},
        {"16384-byte name", PlayerData(std::string(16384, 'c'), 0.3f, 0.6f, 0.9f, 4)},
        {"upgraded past the cap", withLevels(PlayerData("v12", 0.9f, 0.1f, 0.4f, 7), 12, 10, 9, 1, 2, 3)},
        {"extreme numbers",
         withLevels(PlayerData("x", -0.0f, std::bit_cast<float>(0x00000001u), std::numeric_limits<float>::max(), limits::min()),
                    limits::max(), 0, -1, limits::min(), 1, limits::max())},
        {"infinity and NaN", PlayerData("nan", std::numeric_limits<float>::infinity(),
                                        -std::numeric_limits<float>::infinity(), std::bit_cast<float>(0x7FC00000u), 5)},
    };
}

// What may lie where a vehicle's build record belongs and is none: each is refused, wherever it is
// read (the format, the record file, the garage, the driven vehicle), and `why` is part of the reason.
struct NotARecord {
    std::string label;
    std::vector<std::uint8_t> bytes;
    std::string why;
};

inline std::vector<NotARecord> notARecordFiles() {
    const std::vector<std::uint8_t> good = encodePlayerData(PlayerData("car", 0.5f, 0.5f, 0.5f, 1));
    auto otherClass = good;
    std::copy_n("GarageNot", 9, otherClass.begin() + 0x63);  // the class name "PlayerData" becomes "GarageNota"
    const std::string text = "not a record\n";
    return {
        {"an empty file", {}, "empty"},
        {"a text file", {text.begin(), text.end()}, "not a serialised record"},
        {"a record cut short", {good.begin(), good.end() - 1}, "truncated"},
        {"an object of another class", otherClass, "not a PlayerData"},
    };
}

// Equality that tells NaN payloads and the sign of zero apart, as the bytes do.
inline bool sameBits(const PlayerData& a, const PlayerData& b) {
    auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f); };
    return a.name == b.name && a.currentRim == b.currentRim && bits(a.bodyRColor) == bits(b.bodyRColor) &&
           bits(a.bodyGColor) == bits(b.bodyGColor) && bits(a.bodyBColor) == bits(b.bodyBColor) &&
           a.currentEngine == b.currentEngine && a.currentTurbo == b.currentTurbo && a.currentTires == b.currentTires &&
           a.currentSuspension == b.currentSuspension && a.currentNitro == b.currentNitro &&
           a.currentTransmission == b.currentTransmission;
}

}  // namespace skyway::test
