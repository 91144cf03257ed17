// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// `skyway record ...`: inspect and prepare vehicle record files from the command line.
//
//   record show FILE
//       One line of field=value pairs in declaration order (floats with 9 significant digits).
//   record write FILE NAME RIM R G B [ENGINE TURBO TIRES SUSPENSION NITRO TRANSMISSION]
//       Writes a record; the levels default to 1. R, G and B are 0..1, RIM 0 or more, levels 1 or more.
//
// Exit status: 0 done, 1 the file could not be written, 2 bad arguments, 3 the file holds no PlayerData.
#include <string>
#include <vector>

#include "src/garage/player_data.h"

namespace skyway {

inline constexpr int kRecordCommandOk = 0;
inline constexpr int kRecordCommandWriteFailed = 1;
inline constexpr int kRecordCommandBadArguments = 2;
inline constexpr int kRecordCommandNoPlayerData = 3;

// `args` are the words after "record". Output and errors go to the engine console.
int runRecordCommand(const std::vector<std::string>& args);

// The line `record show` prints, e.g. "name=car_01 currentRim=2 bodyRColor=0.5 ... currentTransmission=1".
std::string describePlayerData(const PlayerData& data);

}  // namespace skyway
