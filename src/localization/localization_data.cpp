#include "src/localization/localization_data.h"

#include <algorithm>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/console.h"
#include "engine/platform/services.h"

namespace skyway {

namespace fs = std::filesystem;

void LocalizationData::Add(LocalizationItem tempItem) { localizationItems.push_back(std::move(tempItem)); }

fs::path LocalizationData::PackagedFile(std::string_view name) {
    const fs::path assets = engine::Engine::exists() ? engine::Engine::current().assetsFolder() : fs::path(SKYWAY_ASSETS_DIR);
    return assets / "localization" / (std::string(name) + ".json");
}

LocalizationData LocalizationData::Load(std::string_view name) {
    return ReadFile(PackagedFile(name)).value_or(LocalizationData{});
}

std::optional<LocalizationData> LocalizationData::ReadFile(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        engine::Console::error("Translation table \"" + file.string() + "\" is missing or not a file");
        return std::nullopt;
    }
    // The settings reader brings the size limit and the JSON checks; an empty object means it refused.
    const nlohmann::json document = engine::readSettingsFile(file.parent_path(), file.filename().string());
    auto refuse = [&](const std::string& why) {
        engine::Console::error("Translation table \"" + file.string() + "\" " + why + "; no entry of it is used");
        return std::nullopt;
    };
    if (document.empty()) return refuse("could not be read");
    const auto items = document.find("localizationItems");
    if (items == document.end() || !items->is_array()) return refuse("has no \"localizationItems\" array");

    auto isStringArray = [](const nlohmann::json& v) {
        return v.is_array() && std::all_of(v.begin(), v.end(), [](const nlohmann::json& s) { return s.is_string(); });
    };
    LocalizationData data;
    data.localizationItems.reserve(items->size());
    for (size_t i = 0; i < items->size(); ++i) {
        const nlohmann::json& entry = (*items)[i];
        if (!entry.is_object() || !entry.contains("key") || !entry.at("key").is_string() || !entry.contains("values") ||
            !isStringArray(entry.at("values")))
            return refuse("has an entry (number " + std::to_string(i) +
                          ") that is not a string \"key\" with an array of strings \"values\"");
        data.localizationItems.push_back(
            {entry.at("key").get<std::string>(), entry.at("values").get<std::vector<std::string>>()});
    }
    return data;
}

bool LocalizationData::WriteFile(const fs::path& file) const {
    std::string text = "{\n  \"localizationItems\": [\n";
    try {
        for (size_t i = 0; i < localizationItems.size(); ++i) {
            const auto& item = localizationItems[i];
            const nlohmann::json entry = {{"key", item.key}, {"values", item.values}};
            text += "    " + entry.dump();
            text += i + 1 < localizationItems.size() ? ",\n" : "\n";
        }
    } catch (const nlohmann::json::type_error& e) {
        engine::Console::error("Translation table \"" + file.string() + "\" was not written: " + e.what());
        return false;
    }
    text += "  ]\n}\n";

    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    return engine::writeFileAtomically(file, std::span<const std::uint8_t>(bytes, text.size()));
}

}  // namespace skyway
