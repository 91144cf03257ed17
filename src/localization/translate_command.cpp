// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/localization/translate_command.h"

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <random>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/platform/console.h"
#include "engine/platform/json_reader.h"
#include "src/localization/localization_helper.h"

namespace skyway {

namespace {

// Turns command-line words into one new table entry: it checks the options, settles the service
// address, reads the table, runs the translation helper inside a temporary engine and writes the
// table back. The argument and duplicate-key checks come before the run, so a refused command
// sends no request. The helper appends to the table in memory, and the file is written only once
// an entry exists. Failures go to the console and are told apart by the exit status.
constexpr const char* kUsage =
    "usage: skyway translate --key KEY --text TEXT [--table FILE] [--host HOST] [--deadline SECONDS]";

int badArguments(const std::string& why) {
    engine::Console::error("translate: " + why);
    engine::Console::error(kUsage);
    return kTranslateBadArguments;
}

// Bytes are read as unsigned char because a signed char would make those from 0x80 up negative,
// and the first test would then refuse every accented letter. Empty text passes, so callers test
// for it themselves.
bool isUtf8WithoutControls(const std::string& text) {
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7f) return false;
    // The JSON library's default dump throws type_error on invalid UTF-8, so it serves as the
    // validator and its output is dropped.
    try {
        (void)nlohmann::json(text).dump();
        return true;
    } catch (const nlohmann::json::type_error&) {
        return false;
    }
}

// "https://host[:port]" from a --host value or the setting; none when it is anything more than that.
std::optional<std::string> serverAddress(std::string host) {
    if (host.find("://") == std::string::npos) host = "https://" + host;
    const size_t start = host.find("://") + 3;
    const std::string scheme = host.substr(0, start - 3);
    const std::string authority = host.substr(start);
    if (scheme != "http" && scheme != "https") return std::nullopt;
    if (authority.empty() || authority.find_first_of("/?#@\\ \t\r\n") != std::string::npos) return std::nullopt;
    return host;
}

// Runs the helper in a headless engine of its own until its sequence ends. The engine keeps its
// preferences in a throw-away folder, so the tool never touches a player's saved game.
// The outcome of the run, and the entry when one was added.
struct Translated {
    LocalizationHelper::Outcome outcome = LocalizationHelper::Outcome::Running;
    // A copy of the appended item; the caller takes its presence as the sign of success.
    std::optional<LocalizationItem> entry;
};

Translated translateIntoTable(const std::string& key, const std::string& text, const std::string& server,
                              double deadlineSeconds, LocalizationData& data) {
    // The random suffix makes it unlikely that two runs started together share a folder.
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("skyway-translate-" + std::to_string(std::random_device{}()));
    const size_t entriesBefore = data.localizationItems.size();
    Translated result;
    {
        engine::EngineOptions options;
        options.headless = true;
        options.dataFolder = scratch;
        // The engine lives in this inner block so that it is gone before its data folder is
        // deleted below. The helper sits in the engine's scene, so its outcome must be read before
        // the block ends.
        engine::Engine engine(options);
        auto* helper = engine.world().activeScene().createObject("LocalizationHelper")->addComponent<LocalizationHelper>();
        helper->key = key;
        helper->targetText = text;
        // The helper writes through this pointer into the caller's table, which outlives the
        // engine.
        helper->localizationData = &data;
        helper->server = server;
        helper->deadlineSeconds = deadlineSeconds;
        engine.runFrame();  // the helper's start fills its language codes
        const engine::SequenceHandle run = helper->Run();
        // No request outlives the run's deadline, so the run always ends.
        while (run.running()) {
            engine.runFrame();
            // The short sleep keeps the wait from occupying a whole processor core.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        result.outcome = helper->outcome;
    }
    // With an error_code, a folder that cannot be removed neither throws nor changes the result.
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
    // A run that stopped on a bad answer, had no answer at all (or never started) appended nothing.
    if (result.outcome == LocalizationHelper::Outcome::Added && data.localizationItems.size() == entriesBefore + 1)
        result.entry = data.localizationItems.back();
    return result;
}

}  // namespace

int runTranslateCommand(const std::vector<std::string>& args) {
    std::optional<std::string> key, text;
    std::string host;
    double deadlineSeconds = 30;
    std::filesystem::path table = LocalizationData::PackagedFile("LocalizationData");
    // Words are taken in pairs, option then value, so "--help" counts only where an option is
    // expected; after "--text" it is the text to translate. A repeated option overrides the
    // earlier one.
    for (size_t i = 0; i < args.size(); i += 2) {
        const std::string& option = args[i];
        if (option == "--help" || option == "-h") {
            std::cout << kUsage << "\n";
            return kTranslateOk;
        }
        if (i + 1 >= args.size()) return badArguments("'" + option + "' needs a value");
        const std::string& value = args[i + 1];
        if (option == "--key") key = value;
        else if (option == "--text") text = value;
        else if (option == "--table") table = value;
        else if (option == "--host") host = value;
        else if (option == "--deadline") {
            char* end = nullptr;
            deadlineSeconds = std::strtod(value.c_str(), &end);
            // end must reach the terminator, so "30s" is refused. The range test is written as a
            // negation so that NaN, for which both comparisons are false, is refused too.
            if (value.empty() || *end != '\0' || !(deadlineSeconds >= 1 && deadlineSeconds <= 600))
                return badArguments("--deadline needs seconds from 1 to 600");
        }
        else return badArguments("unknown option '" + option + "'");
    }
    if (!key || !text) return badArguments("--key and --text are both needed");
    if (key->empty() || !isUtf8WithoutControls(*key))
        return badArguments("the key must be UTF-8 text without control characters");
    if (text->empty() || !isUtf8WithoutControls(*text))
        return badArguments("the text must be UTF-8 text without control characters");

    // An empty --host value counts as none given, and the settings file is read only in that case.
    if (host.empty()) {
        const engine::JsonReader reader("settings/localization.json", engine::JsonReader::Policy::KeepDefault);
        if (const auto settings = reader.parseFile(std::filesystem::path(SKYWAY_ASSETS_DIR) / "settings/localization.json"))
            host = reader.root(*settings)["translationServer"].asString({}, 2048);
        if (host.empty()) return badArguments("no --host, and no \"translationServer\" in settings/localization.json");
    }
    // An address from the settings passes the same check as one from the command line.
    const auto server = serverAddress(host);
    if (!server) return badArguments("'" + host + "' is not a service address (https://host[:port])");

    std::optional<LocalizationData> data = LocalizationData::ReadFile(table);
    if (!data) {
        engine::Console::error("translate: nothing was added; the table is unchanged");
        return kTranslateTableError;
    }
    // LocalizationManager stops loading at a repeated key, so a duplicate would cut off that entry
    // and everything after it.
    for (const auto& item : data->localizationItems)
        if (item.key == *key) return badArguments("the key \"" + *key + "\" is already in " + table.string());

    const Translated run = translateIntoTable(*key, *text, *server, deadlineSeconds, *data);
    if (!run.entry) {
        engine::Console::error("translate: nothing was added; the table is unchanged");
        return run.outcome == LocalizationHelper::Outcome::NoAnswer ? kTranslateNoAnswer : kTranslateBadAnswer;
    }
    // Written before anything is printed, so a JSON line on standard output means the table file
    // has been saved.
    if (!data->WriteFile(table)) return kTranslateTableError;

    const LocalizationItem& entry = *run.entry;
    for (size_t i = 0; i < entry.values.size(); ++i)
        if (entry.values[i].empty())
            engine::Console::warning(std::string("translate: the ") + kLanguageCodes[i] +
                                     " string is empty; fill it in by hand before the game uses the key");
    std::cout << nlohmann::json{{"key", entry.key}, {"values", entry.values}}.dump() << std::endl;
    return kTranslateOk;
}

}  // namespace skyway
