// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The translation table: entries of a key and one string per interface language, in authoring order.
// It is packaged as the content file assets/localization/<name>.json:
//   {"localizationItems": [{"key": "pause.resume", "values": ["Resume", "Reprendre", ...]}, ...]}
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skyway {

struct LocalizationItem {
    std::string key;
    std::vector<std::string> values;  // indexed by language number
};

class LocalizationData {
public:
    std::vector<LocalizationItem> localizationItems;

    // Appends an entry at the end of the table.
    void Add(LocalizationItem tempItem);

    // The table packaged with the game under `name` (assets/localization/<name>.json). A missing or
    // malformed file is a console error and gives an empty table.
    static LocalizationData Load(std::string_view name);
    // Reads a table file. The whole file is refused (console error naming the file and the field, no
    // value) when it is not JSON, is larger than 1 MiB, or holds an entry that is not a text "key"
    // with a list of texts "values" (each text at most 4 KiB).
    static std::optional<LocalizationData> ReadFile(const std::filesystem::path& file);
    // Writes the table, one entry per line, replacing `file` atomically: a failed write leaves the old
    // table whole. Returns false (with a console error) on failure.
    bool WriteFile(const std::filesystem::path& file) const;
    // The packaged table's file.
    static std::filesystem::path PackagedFile(std::string_view name);
};

}  // namespace skyway
