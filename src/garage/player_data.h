// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// One vehicle's build record: its rim, body colour and six upgrade levels. Kept in a file of its own
// in the MS-NRBF format that the .NET binary serialiser writes for a [Serializable] class of these
// fields, so existing saves and other tools read and write the same bytes.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace skyway {

struct PlayerData {
    // Fields 1..5 from the arguments in that order; every upgrade level starts at 1.
    PlayerData(std::string m_Name, float bodyR, float bodyG, float bodyB, std::int32_t defaultRim);

    // Declaration order is the order of the members in the file.
    std::string name;  // set once, never changed
    std::int32_t currentRim;
    float bodyRColor;
    float bodyGColor;
    float bodyBColor;
    std::int32_t currentEngine;
    std::int32_t currentTurbo;
    std::int32_t currentTires;
    std::int32_t currentSuspension;
    std::int32_t currentNitro;
    std::int32_t currentTransmission;

    bool operator==(const PlayerData&) const = default;
};

// The library name our class record points at.
inline constexpr const char* kPlayerDataLibrary = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// The bytes the .NET binary serialiser writes for this record.
std::vector<std::uint8_t> encodePlayerData(const PlayerData& data);

// The record held by `bytes`, or none when they are empty, cut short, hold another class or are no
// serialised record at all. Any library name is accepted; a null name reads as "". Bytes after the
// end record are ignored, as the .NET reader ignores them. When there is none and `whyNot` is given,
// it is set to a short reason for the console.
std::optional<PlayerData> decodePlayerData(std::span<const std::uint8_t> bytes, std::string* whyNot = nullptr);

}  // namespace skyway
