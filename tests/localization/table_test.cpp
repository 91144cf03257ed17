// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// The translation table the game ships, and the keys the game's scenes and code ask it for.
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "src/localization/localization_data.h"
#include "src/localization/localized_text.h"
#include "src/scenes/boot_scene.h"
#include "tests/support/test_game.h"

namespace fs = std::filesystem;
using skyway::LocalizationData;
using skyway::test::HeadlessGame;

namespace {

// The table is read once, on first use, and then shared by all the tests here. A read that gives
// no value becomes an empty table, which the size check in the first test turns into a failure.
const LocalizationData& shippedTable() {
    static const LocalizationData table = [] {
        auto read = LocalizationData::ReadFile(LocalizationData::PackagedFile("LocalizationData"));
        return read.value_or(LocalizationData{});
    }();
    return table;
}

// Walks the entries in file order and returns the first with this key, or null when there is none,
// so callers check the pointer before using it. It points into the static table and stays valid
// after the call.
const skyway::LocalizationItem* entryOf(const std::string& key) {
    for (const auto& item : shippedTable().localizationItems)
        if (item.key == key) return &item;
    return nullptr;
}

// Scene label keys read "area.name"; every other key is one of the game's fixed texts, keyed by its English.
bool isLabelKey(const std::string& key) {
    // The whole key has to match, with at least one dot followed by a name: "upgrade.turbo"
    // passes, while "NITRO" has no dot and "LOADING..." has capitals and nothing after its dots.
    static const std::regex pattern(R"([a-z_]+(\.[a-z0-9_]+)+)");
    return std::regex_match(key, pattern);
}

// Keys written as literals in the game's code: `localized("...")` and `LocalizedText>("...")`.
std::set<std::string> keysInSource() {
    // Group 1 is the text between the quotes. A backslash is taken together with the character
    // after it, so an escaped quote inside a key does not end the match early. A key put together
    // at run time is not found this way.
    static const std::regex call(R"rx((?:\blocalized|LocalizedText>?)\(\s*"((?:[^"\\]|\\.)*)")rx");
    std::set<std::string> keys;
    for (const auto& file : fs::recursive_directory_iterator(fs::path(SKYWAY_SOURCE_DIR) / "src")) {
        const auto extension = file.path().extension();
        if (extension != ".cpp" && extension != ".h") continue;
        std::ifstream in(file.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string source = text.str();
        // The match iterators point into `source`, so the file's text has to be a named string
        // that outlives this loop.
        for (std::sregex_iterator it(source.begin(), source.end(), call), end; it != end; ++it) {
            std::string key = (*it)[1];
            key = std::regex_replace(key, std::regex(R"(\\(["\\]))"), "$1");
            keys.insert(key);
        }
    }
    return keys;
}

// Keys of every label in every scene of the game, built and woken headless as the game would.
std::set<std::string> keysInScenes(int& scenesBuilt) {
    HeadlessGame game;
    auto& scenes = game.engine().scenes();
    skyway::registerGameScenes(scenes);
    std::set<std::string> keys;
    // The loop runs over whatever was registered, so a new scene is covered without a change here.
    // Labels are collected before the next scene is loaded.
    for (int i = 0; i < scenes.sceneCount(); ++i) {
        scenes.loadScene(i);
        game.frames(2);
        ++scenesBuilt;
        for (auto* label : game.world().findAllOfType<skyway::LocalizedText>(true)) keys.insert(label->key);
    }
    return keys;
}

TEST(TranslationTableTest, LoadsWholeWithUniqueKeysAndFiveStringsEach) {
    const auto& items = shippedTable().localizationItems;
    ASSERT_GT(items.size(), 100u);
    std::set<std::string> seen;
    for (const auto& item : items) {
        SCOPED_TRACE(item.key);
        EXPECT_TRUE(seen.insert(item.key).second) << "a repeated key stops the game's load there";
        // This one is an ASSERT because the next line indexes the list; a wrong count ends the
        // test here, while the other checks go on to the next entry.
        ASSERT_EQ(item.values.size(), 5u);
        const std::string& english = item.values[0];
        for (const auto& value : item.values) {
            EXPECT_FALSE(value.empty());
            // Code joins fixed texts with numbers ("Coins: " + 120, 2 + " hours"): the spaces at the ends stay.
            EXPECT_EQ(value.front() == ' ', english.front() == ' ') << value;
            EXPECT_EQ(value.back() == ' ', english.back() == ' ') << value;
        }
        if (!isLabelKey(item.key)) {
            EXPECT_EQ(english, item.key) << "a fixed text is keyed by its exact English";
        }
    }
}

TEST(TranslationTableTest, EveryEntryIsTranslatedExceptTextsThatReadTheSameEverywhere) {
    // Gear letters, a few words every language uses, and the language names, each shown in its own
    // language.
    const std::set<std::string> sameEverywhere = {"R", "N", "NITRO", "upgrade.turbo", "upgrade.nitro", "controls.nitro",
                                                  "language.english", "language.french", "language.spanish",
                                                  "language.italian", "language.german"};
    for (const auto& item : shippedTable().localizationItems) {
        const auto& v = item.values;
        // The size is tested first, so an entry with missing strings is never indexed past its
        // end. One string that differs from the English is enough to count as translated.
        const bool allEnglish = v.size() == 5 && v[1] == v[0] && v[2] == v[0] && v[3] == v[0] && v[4] == v[0];
        // The check works both ways: an untranslated entry outside the list fails, and so does a
        // listed one that has gained a translation.
        EXPECT_EQ(allEnglish, sameEverywhere.count(item.key) > 0) << item.key;
    }
}

TEST(TranslationTableTest, TheFixedTextsOfTheGameKeepTheirExactEnglish) {
    // The end spaces are part of the key: "Coins: " and "Coins:" would be two different entries.
    for (const char* text : {"GET ANOTHER CHANCE", "R", "N", "LOADING...", "Coins: ", "Time's Up", "You Lose",
                             "Better Luck Next Time", "Max", "RGB", "HSV", "Over Decals", "Under Decals",
                             "Over Flakes", "Under Flakes", "We miss you!", "You've been away for ", " hours",
                             " day", "Thanks for playing!", "Hope you had fun!", "Play again soon!",
                             "Event is Starting!", "It's ", " minutes after the hour", "Game Alerts",
                             "Game notifications", "News", "News and Events", "Reminders", "Reminder notifications"}) {
        const auto* entry = entryOf(text);
        ASSERT_NE(entry, nullptr) << text;
        EXPECT_EQ(entry->values[0], text);
    }
}

TEST(TranslationTableTest, EveryKeyTheGameUsesHasFiveStrings) {
    int scenesBuilt = 0;
    std::set<std::string> used = keysInScenes(scenesBuilt);
    // Without this, a run that built no scenes would leave the label keys out and still pass.
    EXPECT_GE(scenesBuilt, 2);
    used.merge(keysInSource());
    for (const auto& key : used) {
        const auto* entry = entryOf(key);
        ASSERT_NE(entry, nullptr) << "no table entry for \"" << key << "\"";
        ASSERT_EQ(entry->values.size(), 5u) << key;
        for (const auto& value : entry->values) EXPECT_FALSE(value.empty()) << key;
    }
}

}  // namespace
