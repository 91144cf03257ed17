// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "engine/platform/json_reader.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/console.h"
#include "engine/platform/services.h"
#include "tests/support/temp_folder.h"

namespace {

using engine::JsonReader;
using Policy = JsonReader::Policy;

// Keeps the texts of error lines in the order they were logged and drops other levels, so tests
// can compare the complete list of errors.
std::vector<std::string> errors(const engine::ConsoleCapture& log) {
    std::vector<std::string> found;
    for (auto& line : log.lines())
        if (line.level == engine::LogLevel::Error) found.push_back(line.text);
    return found;
}

// The rows cover numbers beyond the range of a double (about 1.8e308), text that ends too early,
// no text, and bytes that are not UTF-8. A parse that threw would fail the test, as nothing here
// catches.
TEST(JsonReader, ParseRefusesBadTextWithoutThrowing) {
    struct Case {
        const char* text;
        const char* reason;
    };
    const Case cases[] = {
        {"1e999", "out of range"},
        {"{\"a\": -1e999}", "out of range"},
        {"{\"a\": [1, 2", "not valid JSON"},
        {"", "not valid JSON"},
        {"\xff\xfe", "not valid JSON"},
    };
    for (const auto& c : cases) {
        JsonReader reader("test.json", Policy::Refuse);
        EXPECT_FALSE(reader.parse(c.text)) << c.text;
        EXPECT_NE(reader.firstError().find(c.reason), std::string::npos) << c.text << " → " << reader.firstError();
        // Searching backwards from position 0 can match just at the start, so this asks whether
        // the message begins with the reader's name.
        EXPECT_EQ(reader.firstError().rfind("test.json: ", 0), 0u) << reader.firstError();
    }
    // The 200 opening brackets are all closed again, so the text is well formed and its depth is
    // the one thing left to refuse.
    std::string deep(200, '[');
    deep += std::string(200, ']');
    std::string error;
    EXPECT_FALSE(engine::parseJson(deep, error));
    EXPECT_NE(error.find("deep"), std::string::npos) << error;
}

// The fallback -1 lies outside the range 0 to 100, so it cannot be mistaken for an accepted value.
TEST(JsonReader, WholeNumbersAreCheckedForTypeRangeAndFractions) {
    struct Case {
        const char* value;
        bool accepted;
        int expected;
    };
    const Case cases[] = {
        {"7", true, 7},
        {"7.0", true, 7},  // a whole number written with a point is still whole
        {"0", true, 0},
        {"100", true, 100},
        {"101", false, -1},
        {"-1", false, -1},
        {"2.5", false, -1},
        {"1e12", false, -1},
        {"18446744073709551615", false, -1},
        {"-9223372036854775808", false, -1},
        {"\"7\"", false, -1},
        {"true", false, -1},
        {"null", false, -1},
    };
    for (const auto& c : cases) {
        JsonReader reader("level.json", Policy::Refuse);
        auto doc = reader.parse(std::string("{\"count\": ") + c.value + "}");
        ASSERT_TRUE(doc) << c.value;
        EXPECT_EQ(reader.root(*doc)["count"].asInt(-1, 0, 100), c.expected) << c.value;
        // The value alone does not prove a refusal. 18446744073709551615 cut down to an int would
        // be -1, the same as the fallback, so ok() has to tell them apart. The row after it would
        // be cut down to 0, which is in range.
        EXPECT_EQ(reader.ok(), c.accepted) << c.value;
        if (!c.accepted) {
            EXPECT_EQ(reader.firstError(), "level.json: count must be a whole number from 0 to 100");
        }
    }
}

TEST(JsonReader, NumbersReadFromTextMeetBothEndsOfTheirRange) {
    // Text without a sign parses as an unsigned number: its minimum must still hold.
    const std::pair<const char*, int> cases[] = {{"0", -1}, {"1", 1}, {"8", 8}, {"9", -1}, {"-0", -1}, {"-3", -1}};
    // The range is 1 to 8 with both ends included: 1 and 8 pass, 0 and 9 do not, and "-0" is
    // refused because it is still zero.
    for (const auto& [text, expected] : cases) {
        JsonReader reader("gears.json", Policy::Refuse);
        auto doc = reader.parse(std::string("{\"gears\": ") + text + "}");
        ASSERT_TRUE(doc) << text;
        EXPECT_EQ(reader.root(*doc)["gears"].asInt(-1, 1, 8), expected) << text;
        EXPECT_EQ(reader.ok(), expected != -1) << text;
    }
}

// One reader serves all the reads, so its problems add up. Refused values do not stop later reads;
// each gives its fallback.
TEST(JsonReader, NumbersAndVectorsRefuseWhatDoesNotFit) {
    JsonReader reader("v.json", Policy::Refuse);
    auto doc = reader.parse(R"({"big": 1e300, "ok": 2.5, "v": [1, 2, 3], "short": [1, 2], "text": [1, "a", 3],
                                "far": [0, 0, 1e40], "nested": {"list": [{"x": 1}, {"x": "no"}]}})");
    ASSERT_TRUE(doc);
    auto root = reader.root(*doc);
    // 1e300 fits a double, while the largest float is about 3.4e38.
    EXPECT_EQ(root["big"].asFloat(1), 1);  // beyond a float: refused, not infinity
    EXPECT_EQ(root["ok"].asFloat(1, 0, 3), 2.5f);
    EXPECT_EQ(root["v"].asVec3(glm::vec3(0)), glm::vec3(1, 2, 3));
    // A vector is taken whole or not at all. With a short array, a text among the numbers or a
    // component too large for a float, all three components come from the fallback and none from
    // the file.
    EXPECT_EQ(root["short"].asVec3(glm::vec3(9)), glm::vec3(9));
    EXPECT_EQ(root["text"].asVec3(glm::vec3(9)), glm::vec3(9));
    EXPECT_EQ(root["far"].asVec3(glm::vec3(9)), glm::vec3(9));
    // The message for this element carries its full path, with names joined by points and the
    // index in brackets: nested.list[1].x.
    EXPECT_EQ(root["nested"]["list"][1]["x"].asInt(4), 4);
    EXPECT_EQ(root["nested"]["list"][0]["x"].asInt(4), 1);
    // Problems are kept in the order of the reads above, not in the order of the fields in the
    // text, so moving a read means moving its line here. Accepted reads add nothing.
    const std::vector<std::string> expected = {
        "v.json: big must be a number",
        "v.json: short must be an array of 3 numbers",
        "v.json: text must be an array of 3 numbers",
        "v.json: far must be an array of 3 numbers",
        "v.json: nested.list[1].x must be a whole number",
    };
    EXPECT_EQ(reader.problems(), expected);
}

TEST(JsonReader, AbsentFieldsDefaultSilentlyUnlessRequired) {
    JsonReader reader("s.json", Policy::Refuse);
    auto doc = reader.parse(R"({"name": "x"})");
    ASSERT_TRUE(doc);
    auto root = reader.root(*doc);
    EXPECT_EQ(root["missing"].asInt(3), 3);
    // Looking inside an absent field is allowed and gives another absent field, so a whole chain
    // ends in the fallback without a problem.
    EXPECT_EQ(root["missing"]["deeper"][2].asString("d"), "d");
    EXPECT_TRUE(reader.ok());
    // Calling required() turns the absence into a problem, but the fallback 60 is still returned.
    EXPECT_EQ(root["time"].required().asFloat(60), 60);
    EXPECT_EQ(reader.firstError(), "s.json: time is missing");
}

TEST(JsonReader, KeepDefaultReportsEachProblemOnTheConsole) {
    // Created before the reader, so the capture is already in place when problems are reported.
    engine::ConsoleCapture log;
    JsonReader reader("ui/home.json", Policy::KeepDefault);
    auto doc = reader.parse(R"({"loadingSeconds": "soon", "levelsPerMode": 99, "title": "Home"})");
    ASSERT_TRUE(doc);
    auto root = reader.root(*doc);
    // A text where a number belongs and 99 where 15 is the most both give the fallback, and each
    // adds one error line. The valid title adds none.
    EXPECT_EQ(root["loadingSeconds"].asFloat(2, 0, 60), 2);
    EXPECT_EQ(root["levelsPerMode"].asInt(15, 1, 15), 15);
    EXPECT_EQ(root["title"].asString(""), "Home");
    const std::vector<std::string> expected = {
        "ui/home.json: loadingSeconds must be a number from 0 to 60",
        "ui/home.json: levelsPerMode must be a whole number from 1 to 15",
    };
    EXPECT_EQ(errors(log), expected);
}

// One number out of range spoils the whole file: even the valid pingTarget is dropped. The caller
// still gets an object, just an empty one, and the console gets a single error.
TEST(JsonReader, SettingsFileWithAHugeNumberIsRefusedNotFatal) {
    skyway::test::TempFolder folder;
    std::ofstream(folder.path() / "app.json") << R"({"pingTarget": "127.0.0.1", "requestTimeoutSeconds": 1e999})";
    engine::ConsoleCapture log;
    const auto settings = engine::readSettingsFile(folder.path(), "app.json");
    EXPECT_TRUE(settings.is_object());
    EXPECT_TRUE(settings.empty());
    const auto found = errors(log);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NE(found[0].find("out of range"), std::string::npos) << found[0];
}

}  // namespace

namespace {

TEST(JsonReader, FloatLimitsAreMetAsFloatsAndChoicesNameTheirOptions) {
    JsonReader reader("f.json", Policy::Refuse);
    // 0.1f is about 0.1000000015, so comparing the double 0.1 with it directly would put the value
    // below its own minimum. The value has to become a float before the limits are applied.
    auto doc = reader.parse(R"({"low": 0.1, "high": 0.4, "mode": "RARizoru", "bad": "Rally", "v": [0.1, 0.4]})");
    ASSERT_TRUE(doc);
    auto root = reader.root(*doc);
    // 0.1 as a double lies below 0.1f; a file that writes the limit itself must still meet it.
    EXPECT_EQ(root["low"].asFloat(0.2f, 0.1f, 0.4f), 0.1f);
    EXPECT_EQ(root["high"].asFloat(0.2f, 0.1f, 0.4f), 0.4f);
    // The limits hold for each component: the first sits on the lower limit and the second on the
    // upper.
    EXPECT_EQ(root["v"].asVec2(glm::vec2(0), 0.1f, 0.4f), glm::vec2(0.1f, 0.4f));
    // The result is the position in the list of options, here 1 for the second name.
    EXPECT_EQ(root["mode"].asChoice({"RiveRadu", "RARizoru"}, 0), 1);
    // Has to come before the next read, which records a problem on the same reader.
    EXPECT_TRUE(reader.ok()) << reader.firstError();
    // The fallback 0 is also the position of a real option, so the refusal shows in the message
    // alone.
    EXPECT_EQ(root["bad"].asChoice({"RiveRadu", "RARizoru"}, 0), 0);
    EXPECT_EQ(reader.firstError(), "f.json: bad must be one of \"RiveRadu\", \"RARizoru\"");
}

TEST(JsonReader, FilesAreSizeLimitedAndTheirProblemsNamed) {
    skyway::test::TempFolder folder;
    std::ofstream(folder.path() / "ok.json") << R"({"a": 1})";
    // One bracket, 100 spaces and one bracket make 102 bytes of valid JSON, so the limit of 64 is
    // the sole reason to refuse it.
    std::ofstream(folder.path() / "big.json") << "[" << std::string(100, ' ') << "]";
    struct Case {
        std::filesystem::path file;
        const char* error;  // empty: read
    };
    const Case cases[] = {
        {folder.path() / "ok.json", ""},
        {folder.path() / "big.json", "big: is larger than 64 bytes"},
        {folder.path() / "none.json", "none: is missing"},
        {folder.path(), "folder: is a folder, not a file"},
    };
    for (const auto& c : cases) {
        // The reader is named after the part of the expected message before its colon. For "big:
        // is larger than 64 bytes" that is "big", so the message has to start with the name the
        // reader was given.
        const std::string name = std::string(c.error).substr(0, std::string(c.error).find(':'));
        JsonReader reader(name.empty() ? "ok" : name, Policy::Refuse);
        const auto doc = reader.parseFile(c.file, 64);
        EXPECT_EQ(doc.has_value(), *c.error == '\0') << c.file;
        EXPECT_EQ(reader.firstError().rfind(c.error, 0), 0u) << reader.firstError();
    }
}

}  // namespace
