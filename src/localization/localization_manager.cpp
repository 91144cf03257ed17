// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/localization/localization_manager.h"

#include "engine/engine.h"
#include "engine/platform/console.h"
#include "src/core/stored_keys.h"

namespace skyway {

// Loads the translation table into a map from key to strings, settles the run's language and
// answers lookups from both. The language number doubles as the index into an entry's strings, so
// the table order and the language numbers must agree. A valid choice updates that number and
// stores it before the change event is raised, so subscribers that look their key up again get the
// new language. Fixed texts go through the same lookup and fall back to the English they were
// called with.
void LocalizationManager::awake() {
    if (instance != this) return;  // a copy brought by a later scene; it goes at the end of the frame
    loadTable();
    currentLanguage = startLanguage();
    language = static_cast<Languages>(currentLanguage);
}

// A stored number is range-checked because it later indexes the strings: with five languages, a
// stored 7 is reported and the device's list is tried instead. That list is the outer loop, so its
// order outranks the table's.
int LocalizationManager::startLanguage() {
    auto& engine = engine::Engine::current();
    auto& prefs = engine.preferences();
    if (prefs.hasKey(keys::kLanguage)) {
        const int stored = prefs.getInt(keys::kLanguage, -1);
        if (stored >= 0 && stored < kLanguageCount) return stored;
        engine::Console::error("Preferences: \"" + std::string(keys::kLanguage) + "\" holds " + std::to_string(stored) +
                               ", not a language (0 to " + std::to_string(kLanguageCount - 1) +
                               "); starting in the device's language");
    }
    // Not chosen yet: the first of the device's languages that the game speaks, else English.
    for (const std::string& code : engine.languages())
        for (int i = 0; i < kLanguageCount; ++i)
            if (code == kLanguageCodes[i]) return i;
    return 0;
}

void LocalizationManager::loadTable() {
    // A named table that cannot be read becomes an empty one, and every lookup then misses.
    localizationData = tableFile.empty() ? LocalizationData::Load("LocalizationData")
                                         : LocalizationData::ReadFile(tableFile).value_or(LocalizationData{});
    const auto& items = localizationData.localizationItems;
    for (size_t i = 0; i < items.size(); ++i) {
        // emplace keeps the first entry of a repeated key. A repeat at index 3 leaves entries 0 to
        // 2 usable.
        if (!localData.emplace(items[i].key, items[i].values).second) {
            engine::Console::error("Translation table: the key \"" + items[i].key + "\" occurs twice (entry " +
                                   std::to_string(i) + "); loading stopped there, " + std::to_string(i) +
                                   " entries loaded");
            return;
        }
    }
}

std::string LocalizationManager::GetLocalizedData(const std::string& key) {
    const auto entry = localData.find(key);
    const bool found = entry != localData.end();
    if (found && currentLanguage < static_cast<int>(entry->second.size())) return entry->second[currentLanguage];
    // insert succeeds once per key, so a label refreshed repeatedly warns a single time, whichever
    // language is missing.
    if (reportedKeys_.insert(key).second) {
        engine::Console::warning(found ? "Translation table: the entry \"" + key + "\" has no string for language " +
                                             std::to_string(currentLanguage)
                                       : "Translation table: no entry \"" + key + "\"");
    }
    return {};
}

void LocalizationManager::ChangeLanguage(int value) {
    if (value >= 0 && value < kLanguageCount) {
        language = static_cast<Languages>(value);
        currentLanguage = value;
        // The choice lasts: the next launch starts in it.
        if (engine::Engine::exists()) engine::Engine::current().preferences().setInt(keys::kLanguage, value);
    } else {
        language = Languages::English;
    }
    onLanguageChange.raise();
}

std::string localized(std::string_view fixedText) {
    LocalizationManager* manager = LocalizationManager::Instance();
    std::string text = manager ? manager->GetLocalizedData(std::string(fixedText)) : std::string();
    return text.empty() ? std::string(fixedText) : text;
}

}  // namespace skyway
