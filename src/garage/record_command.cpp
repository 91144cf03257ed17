// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/garage/record_command.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string_view>

#include "engine/platform/console.h"
#include "src/garage/record_file.h"

namespace skyway {
namespace {

using engine::Console;

// Checks the words of a record command, then either prints a loaded record or builds a new one and
// saves it. runRecordCommand picks the branch by the first word and the word count, so show and
// write index their words without checking the size again. Every value is checked before the save,
// so a bad argument leaves the target file untouched.
constexpr std::string_view kUsage =
    "usage: skyway record show FILE\n"
    "       skyway record write FILE NAME RIM R G B [ENGINE TURBO TIRES SUSPENSION NITRO TRANSMISSION]";

// Nine significant digits are enough for a float to read back as the same value: 0.1f shows as
// 0.100000001.
std::string formatFloat(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

std::optional<std::int32_t> parseInt(std::string_view text) {
    std::int32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it can't use, so the end check is what refuses
    // "12x". Empty text, a leading plus sign and overflow are refused through ec.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<float> parseFloat(std::string_view text) {
    float value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars accepts "inf" and "nan". A nan would slip through the range test in write, where
    // both comparisons are false for it, so it has to be refused here.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// The stored name is UTF-8 in the file; a name that is not would not read back the same in .NET.
bool isUtf8(std::string_view text) {
    // Indexed by the number of continuation bytes: the smallest code point that needs that length.
    static constexpr std::uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};  // no over-long forms
    for (std::size_t i = 0; i < text.size();) {
        auto lead = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        std::uint32_t code = lead;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1, code = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, code = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, code = lead & 0x07;
        } else {
            return false;
        }
        // All the continuation bytes must be present: with 2 bytes left and extra = 2, 2 <= 2
        // fails before text[i + 2] is read.
        if (text.size() - i <= extra) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits: C3 A9 starts as 0x03 and becomes (0x03 << 6) |
            // 0x29 = 0xE9.
            code = (code << 6) | (next & 0x3F);
        }
        // C0 80 decodes to 0, below the 0x80 minimum for two bytes, and is refused. So are
        // surrogate halves and codes past the end of Unicode.
        if (code < kSmallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

int badArguments(const std::string& message) {
    Console::error("record: " + message);
    return kRecordCommandBadArguments;
}

int show(const std::string& file) {
    auto data = loadRecordFile(file);
    if (!data) {
        // loadRecordFile logs nothing for a missing file, so this message is the only one the user
        // gets in that case.
        Console::error("record show: \"" + file + "\" holds no PlayerData");
        return kRecordCommandNoPlayerData;
    }
    Console::info(describePlayerData(*data));
    return kRecordCommandOk;
}

int write(const std::vector<std::string>& args) {
    // args: write FILE NAME RIM R G B [six levels]
    const std::string& file = args[1];
    const std::string& name = args[2];
    if (!isUtf8(name)) return badArguments("NAME must be UTF-8 text");

    auto rim = parseInt(args[3]);
    if (!rim || *rim < 0) return badArguments("RIM must be a whole number 0 or more, not \"" + args[3] + "\"");
    float colour[3];
    const char* channel[3] = {"R", "G", "B"};
    for (int i = 0; i < 3; ++i) {
        auto value = parseFloat(args[4 + i]);
        if (!value || *value < 0.0f || *value > 1.0f)
            return badArguments(std::string(channel[i]) + " must be a number from 0 to 1, not \"" + args[4 + i] + "\"");
        colour[i] = *value;
    }

    PlayerData data(name, colour[0], colour[1], colour[2], *rim);
    // 13 words are the 7 required ones plus all six levels; runRecordCommand lets no partial list
    // through. With 7 words the levels stay at the 1 set by the constructor.
    if (args.size() == 13) {
        static constexpr const char* kLevelNames[] = {"ENGINE", "TURBO", "TIRES", "SUSPENSION", "NITRO", "TRANSMISSION"};
        // Same order as kLevelNames and the usage text. The three must stay in step, or a level
        // lands in the wrong field.
        std::int32_t* levels[] = {&data.currentEngine,     &data.currentTurbo, &data.currentTires,
                                  &data.currentSuspension, &data.currentNitro, &data.currentTransmission};
        for (int i = 0; i < 6; ++i) {
            const std::string& text = args[7 + i];
            auto level = parseInt(text);
            if (!level || *level < 1)
                return badArguments(std::string(kLevelNames[i]) + " must be a whole number 1 or more, not \"" + text + "\"");
            *levels[i] = *level;
        }
    }
    // saveRecordFile reports its own failure, so only the exit status is added here.
    if (!saveRecordFile(file, data)) return kRecordCommandWriteFailed;
    Console::info("record write: saved \"" + file + "\"");
    return kRecordCommandOk;
}

}  // namespace

std::string describePlayerData(const PlayerData& d) {
    return "name=" + d.name + " currentRim=" + std::to_string(d.currentRim) + " bodyRColor=" + formatFloat(d.bodyRColor) +
           " bodyGColor=" + formatFloat(d.bodyGColor) + " bodyBColor=" + formatFloat(d.bodyBColor) +
           " currentEngine=" + std::to_string(d.currentEngine) + " currentTurbo=" + std::to_string(d.currentTurbo) +
           " currentTires=" + std::to_string(d.currentTires) +
           " currentSuspension=" + std::to_string(d.currentSuspension) +
           " currentNitro=" + std::to_string(d.currentNitro) +
           " currentTransmission=" + std::to_string(d.currentTransmission);
}

int runRecordCommand(const std::vector<std::string>& args) {
    // "record --help", "record show --help": the usage, as asked for (a file or name of that spelling
    // would be a slip of the hand).
    for (size_t i = 0; i < args.size() && i < 2; ++i)
        if (args[i] == "--help" || args[i] == "-h") {
            // Help that was asked for goes to standard output with status 0; the same text after a
            // mistake is a console error with status 2.
            std::cout << kUsage << "\n";
            return 0;
        }
    if (args.size() == 2 && args[0] == "show") return show(args[1]);
    if ((args.size() == 7 || args.size() == 13) && args[0] == "write") return write(args);
    Console::error(std::string(kUsage));
    return kRecordCommandBadArguments;
}

}  // namespace skyway
