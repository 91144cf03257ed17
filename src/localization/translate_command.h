// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// `skyway translate --key KEY --text TEXT [--table FILE] [--host HOST] [--deadline SECONDS]`:
// machine-translates an English text into the five interface languages and appends it to a
// translation table under KEY, printing the new entry as one JSON line.
//
//   --table FILE        the table to extend (default: the game's assets/localization/LocalizationData.json)
//   --host HOST         the translation service, "https://host[:port]" or a bare host (https is
//                       assumed); default: "translationServer" of assets/settings/localization.json
//   --deadline SECONDS  how long the whole run may take (default 30); what is not answered by then fails
//
// A language whose request fails is left empty (the entry is still added, with a warning naming it);
// when every language fails, nothing is added.
// Exit status: 0 added, 1 the table could not be read or written, 2 bad arguments (a key already in
// the table included; nothing is asked), 3 an answer that is not a translation (nothing added),
// 4 no language could be translated (nothing added).
#include <string>
#include <vector>

namespace skyway {

inline constexpr int kTranslateOk = 0;
inline constexpr int kTranslateTableError = 1;
inline constexpr int kTranslateBadArguments = 2;
inline constexpr int kTranslateBadAnswer = 3;
inline constexpr int kTranslateNoAnswer = 4;

// `args` are the words after "translate". Progress and errors go to the engine console.
int runTranslateCommand(const std::vector<std::string>& args);

}  // namespace skyway
