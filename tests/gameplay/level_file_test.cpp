// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// Level content files: the shipped levels load, every kind maps to its marker tag, and broken files
// are refused with a message that says where.
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "src/core/static_objects.h"
#include "src/gameplay/level_file.h"
#include "tests/support/temp_folder.h"

using namespace skyway;
using nlohmann::json;

namespace {

// The tests below edit this document and lean on its shape: the single road is pieces[0], so a
// pushed piece lands at index 1, and only the second checkpoint gives a size. Changing a value
// here means changing the expected values, messages and text replacements that use it.
json minimalLevel() {
    return json::parse(R"({
        "levelReward": 120, "levelTime": 5, "levelType": "RARizoru",
        "spawnPoint": {"position": [0, 1, -2], "rotation": [0, 90, 0]},
        "startPointPos": {"position": [0, 0, 0]},
        "finishPointPos": {"position": [0, 0, 40]},
        "checkpoints": [{"position": [0, 2, 10]}, {"position": [0, 2, 20], "size": [8, 4, 1]}],
        "pieces": [{"kind": "road", "position": [0, -0.5, 20], "size": [10, 1, 50]}]
    })");
}

TEST(LevelFile, ShippedLevelsAllLoad) {
    std::string error;
    auto list = loadLevelList(SKYWAY_ASSETS_DIR, error);
    ASSERT_TRUE(list) << error;
    EXPECT_GE(list->riveRadu.size(), 2u);
    EXPECT_GE(list->raRizoru.size(), 2u);
    // The pairs hold pointers to the two lists, so the level type each list stands for travels
    // with it and the lists themselves are not copied.
    for (auto [files, type] : {std::pair{&list->riveRadu, LevelType::RiveRadu}, std::pair{&list->raRizoru, LevelType::RARizoru}}) {
        for (const auto& file : *files) {
            auto level = loadLevelFile(file, error);
            // An assertion rather than an expectation, because the lines below dereference the
            // level; the first file that fails to load therefore ends the whole test.
            ASSERT_TRUE(level) << error;
            EXPECT_EQ(level->levelType, type) << file << " is listed under the other mode";
            EXPECT_GE(level->checkpoints.size(), 2u) << file;
            auto has = [&](const char* kind) {
                return std::any_of(level->pieces.begin(), level->pieces.end(), [&](auto& p) { return p.kind == kind; });
            };
            // Asking for "coin" also covers levels that place coins only as rows, since a "coins"
            // entry is expanded into single "coin" pieces during parsing.
            EXPECT_TRUE(has("coin") && has("fall") && has("slowMo") && (has("ramp") || has("megaRamp"))) << file;
        }
    }
}

TEST(LevelFile, ReadsValuesMarkersAndExpandsCoinRows) {
    json doc = minimalLevel();
    // nlohmann turns a braced list into an object when every element is a two-item list starting
    // with a string, and into an array otherwise. So the outer braces make the piece and {0, 1, 0}
    // stays a vector.
    doc["pieces"].push_back({{"kind", "coins"}, {"from", {0, 1, 0}}, {"to", {0, 1, 8}}, {"count", 5}});
    doc["pieces"].push_back({{"kind", "hurdle"}, {"position", {1, 1, 5}}, {"move", {{"offset", {4, 0, 0}}, {"period", 2}}}});
    std::string error;
    auto level = parseLevel(doc, error);
    ASSERT_TRUE(level) << error;
    EXPECT_EQ(level->levelReward, 120);
    EXPECT_EQ(level->levelTime, 5);
    EXPECT_EQ(level->levelType, LevelType::RARizoru);
    EXPECT_EQ(level->spawnPoint.rotation, glm::vec3(0, 90, 0));
    ASSERT_EQ(level->checkpoints.size(), 2u);
    // The first checkpoint gives no size and must take the default of its kind; the second keeps
    // its own 8 x 4 x 1.
    EXPECT_EQ(level->checkpoints[0].size, findPieceKind("checkpoint")->defaultSize);
    EXPECT_EQ(level->checkpoints[1].size, glm::vec3(8, 4, 1));
    // The road, five coins from the one row, and the hurdle. The expanded coins take the row's
    // place in the order, which puts them at indices 1 to 5 and the hurdle at 6; the indexing
    // below needs this count to hold.
    ASSERT_EQ(level->pieces.size(), 1u + 5u + 1u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(level->pieces[1 + i].kind, "coin");
        // Both ends of the row get a coin, so five coins over 8 units leave four gaps of 2: z is
        // 0, 2, 4, 6 and 8.
        EXPECT_FLOAT_EQ(level->pieces[1 + i].pose.position.z, 2.0f * i);
    }
    ASSERT_TRUE(level->pieces[6].motion);
    EXPECT_EQ(level->pieces[6].motion->offset, glm::vec3(4, 0, 0));
}

TEST(LevelFile, EveryKindStandsForAMarkerTag) {
    const std::pair<const char*, const std::string*> expected[] = {
        {"coin", &StaticObjects::CoinTag},           {"checkpoint", &StaticObjects::CheckPointTag},
        {"slowMo", &StaticObjects::SlowMoTag},       {"fall", &StaticObjects::FallTriggerTag},
        {"hurdle", &StaticObjects::HurdleTag},       {"bumper", &StaticObjects::PinBallTag},
        {"prop", &StaticObjects::PropTag},           {"cameraUpStart", &StaticObjects::StartFixCameraUpTag},
        {"cameraUpEnd", &StaticObjects::EndFixCameraUpTag},
    };
    for (auto [kind, tag] : expected) {
        const PieceKind* k = findPieceKind(kind);
        ASSERT_TRUE(k) << kind;
        EXPECT_EQ(k->tag, *tag) << kind;
        // Only hurdles and bumpers are bodies to crash into; the other kinds in the table, such as
        // coins and fall zones, must be triggers.
        const bool solid = *tag == StaticObjects::HurdleTag || *tag == StaticObjects::PinBallTag;
        EXPECT_EQ(k->volume, solid ? PieceVolume::Solid : PieceVolume::Trigger) << kind;
    }
}

TEST(LevelFile, BrokenContentIsRefusedWithItsPlace) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas in the table cannot capture anything; each gets
        // all it needs from the document passed in.
        void (*edit)(json&);
        const char* message;
    };
    // Each entry spoils one thing in an otherwise valid level and expects the full message, path
    // included. Entries that edit the road are reported at pieces[0], those that push a coin row
    // at pieces[1].
    const Case cases[] = {
        {"no reward", [](json& d) { d.erase("levelReward"); }, "level: levelReward is missing"},
        {"time 0", [](json& d) { d["levelTime"] = 0; }, "level: levelTime must be a whole number from 1 to 3600"},
        {"fractional time", [](json& d) { d["levelTime"] = 2.5; }, "level: levelTime must be a whole number from 1 to 3600"},
        {"unknown mode", [](json& d) { d["levelType"] = "Rally"; }, "level: levelType must be one of \"RiveRadu\", \"RARizoru\""},
        {"no spawn", [](json& d) { d.erase("spawnPoint"); }, "level: spawnPoint is missing"},
        {"short vector", [](json& d) { d["finishPointPos"]["position"] = {1, 2}; },
         "level: finishPointPos.position must be an array of 3 numbers from -1000000 to 1000000"},
        {"unknown kind", [](json& d) { d["pieces"][0]["kind"] = "lava"; }, "level: pieces[0].kind unknown piece kind \"lava\""},
        {"checkpoint among pieces", [](json& d) { d["pieces"][0]["kind"] = "checkpoint"; },
         "level: pieces[0].kind unknown piece kind \"checkpoint\""},
        {"flat size", [](json& d) { d["pieces"][0]["size"] = {10, 0, 5}; }, "level: pieces[0].size every extent must be above 0"},
        {"coin row without end", [](json& d) { d["pieces"].push_back({{"kind", "coins"}, {"from", {0, 0, 0}}, {"count", 3}}); },
         "level: pieces[1] a coin row needs \"from\" and \"to\""},
        {"huge coin row",
         [](json& d) { d["pieces"].push_back({{"kind", "coins"}, {"from", {0, 0, 0}}, {"to", {0, 0, 1}}, {"count", 100000}}); },
         "level: pieces[1].count must be a whole number from 1 to 200"},
        {"slide without period", [](json& d) { d["pieces"][0]["move"] = {{"offset", {1, 0, 0}}}; },
         "level: pieces[0].move an \"offset\" needs a \"period\" above 0"},
        {"colour out of range", [](json& d) { d["pieces"][0]["color"] = {2, 0, 0}; },
         "level: pieces[0].color must be an array of 3 numbers from 0 to 1"},
        {"pieces not a list", [](json& d) { d["pieces"] = 3; }, "level: pieces must be an array"},
    };
    for (const Case& c : cases) {
        // A fresh document and error string for each case keep edits from piling up and an earlier
        // message from passing for a new one.
        json doc = minimalLevel();
        c.edit(doc);
        std::string error;
        EXPECT_FALSE(parseLevel(doc, error)) << c.what;
        EXPECT_EQ(error, c.message) << c.what;
    }
}

TEST(LevelFile, UnreadableFilesAndListsSayWhy) {
    skyway::test::TempFolder folder;
    std::string error;
    EXPECT_FALSE(loadLevelFile(folder.path() / "missing.json", error));
    EXPECT_NE(error.find("is missing"), std::string::npos) << error;

    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the loader opens it.
    std::ofstream(folder.path() / "bad.json") << "{ \"levelReward\": ";
    EXPECT_FALSE(loadLevelFile(folder.path() / "bad.json", error));
    EXPECT_NE(error.find("not valid JSON"), std::string::npos) << error;

    std::filesystem::create_directories(folder.path() / "levels");
    // The folder must exist first, as a stream does not create one. The path with parent steps has
    // to be turned down for its form, which the message check below confirms.
    std::ofstream(folder.path() / "levels" / "levels.json") << R"({"RiveRadu": ["../../etc/passwd"], "RARizoru": ["a.json"]})";
    EXPECT_FALSE(loadLevelList(folder.path(), error));
    EXPECT_NE(error.find("not a plain file name"), std::string::npos) << error;

    // Opening the stream again truncates the earlier list. Now RARizoru is absent altogether, and
    // that is reported in the same words as a value of the wrong form.
    std::ofstream(folder.path() / "levels" / "levels.json") << R"({"RiveRadu": ["a.json"]})";
    EXPECT_FALSE(loadLevelList(folder.path(), error));
    EXPECT_NE(error.find("levels/levels.json: RARizoru must be a non-empty array"), std::string::npos) << error;
}

TEST(LevelFile, NumbersBeyondWhatTheirFieldHoldsAreRefusedWithTheFieldNamed) {
    // These cases edit text instead of a json value, because 1e999 does not fit a double and so
    // can only be written as text. The compact dump has no spaces, which the search strings below
    // rely on.
    const std::string good = minimalLevel().dump();
    auto with = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        // The searched text must occur in the dump: otherwise find returns npos and replace throws
        // std::out_of_range. Only the first occurrence is replaced.
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    // The numbers overflow at different points: 1e999 is beyond a double, 1e39 and 1e300 fit a
    // double but not a float, and 1e12 is merely far above the limit of 3600. The last case
    // inserts an aiPath whose fourth number is the bad one, hence [0][3].
    const std::pair<std::string, const char*> cases[] = {
        {with("\"levelReward\":120", "\"levelReward\":1e999"), "a.json: holds a number out of range"},
        {with("\"levelReward\":120", "\"levelReward\":-1e999"), "a.json: holds a number out of range"},
        {with("\"levelTime\":5", "\"levelTime\":1e12"), "a.json: levelTime must be a whole number from 1 to 3600"},
        {with("\"levelTime\":5", "\"levelTime\":5.5"), "a.json: levelTime must be a whole number from 1 to 3600"},
        {with("[0,1,-2]", "[0,1e39,-2]"), "a.json: spawnPoint.position must be an array of 3 numbers"},
        {with("\"pieces\":[", "\"aiPath\":[[0,0,0,1e300]],\"pieces\":["), "a.json: aiPath[0][3] must be a number"},
    };
    for (const auto& [text, message] : cases) {
        std::string error;
        EXPECT_FALSE(parseLevelText(text, "a.json", error)) << text;
        // Searching backwards from position 0 can only match at the start, so the error must begin
        // with the message while anything after it, such as the allowed range, is left open.
        EXPECT_EQ(error.rfind(message, 0), 0u) << error;
    }
    std::string error;
    // The unedited text has to load, which shows that the refusals above come from the replaced
    // numbers and not from the dump itself.
    EXPECT_TRUE(parseLevelText(good, "a.json", error)) << error;
}

}  // namespace
