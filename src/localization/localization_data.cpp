// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/localization/localization_data.h"

#include <algorithm>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/console.h"
#include "engine/platform/json_reader.h"

namespace skyway {

namespace fs = std::filesystem;

namespace {
// Reads translation tables from JSON files and writes them back in the same layout. Load finds the
// packaged file through PackagedFile and passes it to ReadFile, turning a refusal into an empty
// table. ReadFile gathers errors in its reader and returns the whole table or none. WriteFile
// builds the complete text in memory before it hands it to the atomic write.
constexpr size_t kMaxTableBytes = 1 << 20;
constexpr size_t kMaxTextBytes = 4096;
}  // namespace

// Does not look for an entry with the same key, so a duplicate is kept beside the first.
void LocalizationData::Add(LocalizationItem tempItem) { localizationItems.push_back(std::move(tempItem)); }

fs::path LocalizationData::PackagedFile(std::string_view name) {
    // Code that runs without an engine falls back to the folder set at build time.
    const fs::path assets = engine::Engine::exists() ? engine::Engine::current().assetsFolder() : fs::path(SKYWAY_ASSETS_DIR);
    return assets / "localization" / (std::string(name) + ".json");
}

LocalizationData LocalizationData::Load(std::string_view name) {
    return ReadFile(PackagedFile(name)).value_or(LocalizationData{});
}

std::optional<LocalizationData> LocalizationData::ReadFile(const fs::path& file) {
    // Built piece by piece: GCC 12 warns falsely (-Wrestrict) about `"literal" + std::string&&`.
    std::string source = "\"";
    source += file.string();
    source += '"';
    const engine::JsonReader reader(std::move(source), engine::JsonReader::Policy::Refuse);
    // Captures by reference, so it reports the reader's first error as of the call and serves both
    // the parse failure and the field checks.
    auto refuse = [&] {
        engine::Console::error("Translation table " + reader.firstError() + "; no entry of it is used");
        return std::nullopt;
    };
    const auto document = reader.parseFile(file, kMaxTableBytes);
    if (!document) return refuse();
    const engine::JsonValue items = reader.root(*document)["localizationItems"].required();
    if (items.there() && !items.isArray()) items.fail("must be an array");
    LocalizationData data;
    data.localizationItems.reserve(items.size());
    // Stops after the first failed entry. That entry may already be in data, but data is dropped
    // by the reader.ok() test after the loop.
    for (size_t i = 0; reader.ok() && i < items.size() && items.isArray(); ++i) {
        const engine::JsonValue entry = items[i];
        if (!entry.isObject()) {
            entry.fail("must be an object with a text \"key\" and a list of texts \"values\"");
            break;
        }
        LocalizationItem item;
        item.key = entry["key"].required().asString({}, kMaxTextBytes);
        const engine::JsonValue values = entry["values"].required();
        if (values.there() && !values.isArray()) values.fail("must be a list of texts");
        // The length is not compared with the number of languages, so a lookup by language number
        // must check the size of values.
        for (size_t k = 0; k < values.size() && values.isArray(); ++k)
            item.values.push_back(values[k].asString({}, kMaxTextBytes));
        data.localizationItems.push_back(std::move(item));
    }
    if (!reader.ok()) return refuse();
    return data;
}

bool LocalizationData::WriteFile(const fs::path& file) const {
    std::string text = "{\n  \"localizationItems\": [\n";
    // dump throws a type_error when a string is not valid UTF-8. The file has not been touched at
    // that point, so the old table stays.
    try {
        for (size_t i = 0; i < localizationItems.size(); ++i) {
            const auto& item = localizationItems[i];
            // The JSON library makes an object of this list because each inner pair starts with a
            // string.
            const nlohmann::json entry = {{"key", item.key}, {"values", item.values}};
            text += "    " + entry.dump();
            // JSON allows no comma after the last element: three entries get two commas.
            text += i + 1 < localizationItems.size() ? ",\n" : "\n";
        }
    } catch (const nlohmann::json::type_error& e) {
        engine::Console::error("Translation table \"" + file.string() + "\" was not written: " + e.what());
        return false;
    }
    text += "  ]\n}\n";

    // The span views text's own memory, so text must stay alive and unchanged until the write
    // returns.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    return engine::writeFileAtomically(file, std::span<const std::uint8_t>(bytes, text.size()));
}

}  // namespace skyway
