// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The interface language of the run and the translation table behind every label.
//
// One manager lives for the whole run: the first scene creates it with `keepAcrossScenes` set, and a
// copy that a later scene brings along removes itself. The player's choice is stored (keys::kLanguage)
// and every launch starts in it; until the player chooses, the game speaks the device's language
// when it is one of the five, else English.
//
// Scene builders put a localized label on an object that carries an `engine::Text`:
//     object->addComponent<skyway::LocalizedText>("pause.resume");
// Code that writes one of the game's fixed texts into a label asks for the current language's string:
//     failReasonText->text = skyway::localized("Time's Up");
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "src/core/event.h"
#include "src/core/singleton.h"
#include "src/localization/languages.h"
#include "src/localization/localization_data.h"

namespace skyway {

class LocalizationManager : public Singleton<LocalizationManager> {
public:
    // The language last chosen (English after a choice that is not a language).
    Languages language = Languages::English;
    // The loaded table: key → strings by language number.
    std::unordered_map<std::string, std::vector<std::string>> localData;
    // Raised after every language choice; subscribers run in subscription order.
    Event<> onLanguageChange;
    LocalizationData localizationData;
    // The language number of every lookup.
    int currentLanguage = 0;
    // The table file; empty means the table packaged with the game, "LocalizationData".
    std::filesystem::path tableFile;

    // The string of `key` in the current language; empty when the key is not in the table or its
    // entry has no string for this language (the first such lookup of a key is a console warning).
    std::string GetLocalizedData(const std::string& key);
    // Chooses language number `value` (0 English … 4 German), the settings panel's picker index.
    // Any other number keeps the current language. Every call raises `onLanguageChange`.
    void ChangeLanguage(int value);

    const char* typeName() const override { return "LocalizationManager"; }

protected:
    void awake() override;

private:
    void loadTable();
    static int startLanguage();
    std::unordered_set<std::string> reportedKeys_;
};

// The current language's string of one of the game's fixed texts, for code that writes such a text
// into a label. The table keys every fixed text by its exact English ("Time's Up", "Max", "LOADING...").
// Without a manager, or without a string for the current language, the English text itself.
std::string localized(std::string_view fixedText);

}  // namespace skyway
