// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// The content rules of `skyway levels check`: a small level that keeps them all, and for each rule
// the same level broken in just that way.
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "src/gameplay/level_check.h"
#include "src/gameplay/piece_shapes.h"
#include "tests/support/test_game.h"

using namespace skyway;
using nlohmann::json;

namespace {

// A straight strip along +Z with a jump, three checkpoints, coins on the line and one of each
// obstacle; good as the third level of RiveRadu.
json goodLevel() {
    // The tests below break these numbers, so keep their relations. Position is a piece's centre:
    // the first road runs from z -10 to 80, the second from 95 to 155, both from x -6 to 6, with
    // the gap of the jump between them. The fall volume spans x -100 to 100 and z -80 to 220, well
    // past both roads. Five coins and three checkpoints are the least the rules accept, as the
    // cases with 4 and 2 show.
    return json::parse(R"({
      "name": "Fixture", "levelReward": 500, "levelTime": 60, "levelType": "RiveRadu", "autopilotTime": 30,
      "spawnPoint": {"position": [0, 1, -6]},
      "startPointPos": {"position": [0, 0, 0]}, "finishPointPos": {"position": [0, 0, 150]},
      "checkpoints": [{"position": [0, 3, 30]}, {"position": [0, 3, 60]}, {"position": [0, 3, 120]}],
      "pieces": [
        {"kind": "road", "position": [0, -0.5, 35], "size": [12, 1, 90]},
        {"kind": "ramp", "position": [0, 0, 74], "size": [10, 2.5, 12]},
        {"kind": "slowMo", "position": [0, 3, 78]},
        {"kind": "road", "position": [0, -0.5, 125], "size": [12, 1, 60]},
        {"kind": "coins", "from": [0, 1, 10], "to": [0, 1, 26], "count": 5},
        {"kind": "hurdle", "position": [4, 0.75, 40], "move": {"offset": [1, 0, 0], "period": 2}},
        {"kind": "bumper", "position": [-4, 0.8, 50]},
        {"kind": "prop", "position": [4, 0.6, 130]},
        {"kind": "fall", "position": [0, -25, 70], "size": [200, 2, 300]}
      ],
      "aiPath": [[0, 0.5, -6], [0, 0.5, 68], [0, 3, 80], [0, 0.5, 160]]
    })");
}

// Also the fallback pace: an AI path node without a fourth number is judged at this speed, which
// the cases with pace 0 in the jump and loop tests rely on.
constexpr float kSlowestTopSpeed = 110;  // read-out units, as the first vehicle

// The index counts from zero, so the default 2 checks the document as a third level, where a
// hurdle, a bumper, a prop and a moving piece are required. A document that does not parse fails
// the running test here, and the text "unreadable" keeps callers from taking it for a level
// without problems.
std::vector<std::string> problemsOf(const json& document, int index = 2, LevelType mode = LevelType::RiveRadu) {
    std::string error;
    auto level = parseLevel(document, error);
    EXPECT_TRUE(level) << error;
    return level ? checkLevel(*level, index, mode, kSlowestTopSpeed) : std::vector<std::string>{"unreadable"};
}

// Each problem ends in a newline, so an empty result means no problems at all, and an exact
// comparison with one problem must include its "\n".
std::string joined(const std::vector<std::string>& problems) {
    std::string all;
    for (const auto& p : problems) all += p + "\n";
    return all;
}

// Returns a reference into the level, so an edit through it changes the document in place. With
// several pieces of a kind it gives the first, here the road before the jump. A missing kind
// throws, so a case cannot pass or fail on an edit that never happened.
json& piece(json& level, const char* kind) {
    for (json& p : level["pieces"])
        if (p["kind"] == kind) return p;
    throw std::runtime_error(std::string("no ") + kind);
}

// Copies the pieces to keep into a new array instead of erasing while iterating, which would upset
// the loop. A reference taken earlier from piece() does not survive the assignment.
void erasePieces(json& level, const char* kind) {
    json kept = json::array();
    for (json& p : level["pieces"])
        if (p["kind"] != kind) kept.push_back(p);
    // Removing the last piece of a kind still leaves an array here, so the level parses and the
    // rules, not the parser, report what is gone.
    level["pieces"] = kept;
}

}  // namespace

// The baseline for the tests that follow: while the unbroken level has no problems, whatever a
// broken copy reports comes from its one edit.
TEST(LevelCheck, TheFixtureKeepsEveryRule) { EXPECT_EQ(joined(problemsOf(goodLevel())), ""); }

// Looks for part of a message, not the whole list, because one edit may break several rules at
// once.
TEST(LevelCheck, EachBrokenRuleIsNamed) {
    // The rule text serves the failure message; the expected text is what the checker's output
    // must contain.
    struct Case {
        const char* rule;
        std::function<void(json&)> breakIt;
        const char* expected;
    };
    // The edits are measured against the fixture. A finish at x 40 lies far outside the road's
    // half width of 6. The hurdle starts at x 4 and slides 150, reaching 154, past the fall
    // volume's edge at 100. A fall volume 100 long around z 70 covers 20 to 120 and misses both
    // ends of the course. A checkpoint at z 155 lies beyond the finish at 150.
    const Case cases[] = {
        {"finish marker off the course", [](json& l) { l["finishPointPos"]["position"] = {40, 0, 150}; }, "marker finishPointPos"},
        {"spawn marker in the air", [](json& l) { l["spawnPoint"]["position"] = {0, 12, -6}; }, "marker spawnPoint"},
        {"two checkpoints", [](json& l) { l["checkpoints"].erase(2); }, "has 2 checkpoints"},
        {"checkpoints out of order", [](json& l) { std::swap(l["checkpoints"][0], l["checkpoints"][1]); }, "comes before checkpoint"},
        {"checkpoint off the path", [](json& l) { l["checkpoints"][1]["position"] = {30, 3, 60}; }, "checkpoint 2 at (30.0, 3.0, 60.0) is off the AI path"},
        {"finish before the last checkpoint", [](json& l) { l["checkpoints"][2]["position"] = {0, 3, 155}; }, "the finish comes before the last checkpoint"},
        {"no AI path", [](json& l) { l.erase("aiPath"); }, "the AI path needs two or more nodes"},
        {"AI path away from the spawn", [](json& l) { l["aiPath"][0] = {0, 0.5, 20}; }, "does not begin at the spawn point"},
        {"no fall volume", [](json& l) { erasePieces(l, "fall"); }, "no fall volume under the road"},
        {"fall volume too small", [](json& l) { piece(l, "fall")["size"] = {200, 2, 100}; }, "no fall volume under"},
        {"fall volume above the course", [](json& l) { piece(l, "fall")["position"] = {0, 5, 70}; }, "no fall volume under"},
        {"hurdle sliding off past the fall volume", [](json& l) { piece(l, "hurdle")["move"]["offset"] = {150, 0, 0}; }, "no fall volume under the hurdle"},
        {"too few coins", [](json& l) { piece(l, "coins")["count"] = 4; }, "has 4 coins"},
        {"coin off the line", [](json& l) { piece(l, "coins")["to"] = {9, 1, 26}; }, "is off the line"},
        {"no jump zone", [](json& l) { erasePieces(l, "slowMo"); }, "no slow-motion zone at a ramp"},
        {"jump zone far from the ramp", [](json& l) { piece(l, "slowMo")["position"] = {0, 3, 110}; }, "no slow-motion zone at a ramp"},
        {"no hurdle on the third level", [](json& l) { erasePieces(l, "hurdle"); }, "has no hurdle"},
        {"no bumper on the third level", [](json& l) { erasePieces(l, "bumper"); }, "has no bumper"},
        {"no prop on the third level", [](json& l) { erasePieces(l, "prop"); }, "has no prop"},
        {"nothing moves on the third level", [](json& l) { piece(l, "hurdle").erase("move"); }, "has no moving piece"},
        {"wrong mode", [](json& l) { l["levelType"] = "RARizoru"; }, "levelType is RARizoru in the list of RiveRadu"},
    };
    for (const Case& c : cases) {
        // Built anew for each case, so that one edit cannot hide or cause the problem another case
        // looks for.
        json level = goodLevel();
        c.breakIt(level);
        const std::string found = joined(problemsOf(level));
        // EXPECT rather than ASSERT, so one failing rule does not keep the later cases from
        // running.
        EXPECT_NE(found.find(c.expected), std::string::npos) << c.rule << ": got\n" << found;
    }
}

// The same document is judged twice and just the index differs: 1 is the second level, 2 the
// third. This pins where the obstacle rules begin.
TEST(LevelCheck, TheFirstTwoLevelsMayGoWithoutObstacles) {
    json level = goodLevel();
    for (const char* kind : {"hurdle", "bumper", "prop"}) erasePieces(level, kind);
    EXPECT_EQ(joined(problemsOf(level, 1)), "");
    EXPECT_NE(joined(problemsOf(level, 2)), "");
}

TEST(LevelCheck, TimeRewardAndObstaclesGrowFromLevelToLevel) {
    std::string error;
    const auto first = parseLevel(goodLevel(), error);
    ASSERT_TRUE(first) << error;
    // A copy, so time, reward and obstacles all start equal to the first level's. The steps below
    // then mend one difference at a time until the pair passes.
    LevelData next = *first;
    // Equal is not enough: 60 after 60 is reported, so time must grow strictly. The reward of 500
    // after 500 is treated the same way.
    EXPECT_NE(joined(checkLevelOrder(*first, next, 3)).find("levelTime 60 is not above"), std::string::npos);
    next.levelTime = 70;
    EXPECT_NE(joined(checkLevelOrder(*first, next, 3)).find("levelReward 500 is not above"), std::string::npos);
    next.levelReward = 600;
    // Both levels hold one hurdle, one bumper and one prop here, so an equal number of obstacles
    // is accepted.
    EXPECT_EQ(joined(checkLevelOrder(*first, next, 3)), "");
    // Leaves two obstacles against three. The last argument decides whether that matters: with 3
    // the drop is reported, with 2 the same pair passes.
    std::erase_if(next.pieces, [](const PieceData& p) { return p.kind == "bumper"; });
    EXPECT_NE(joined(checkLevelOrder(*first, next, 3)).find("fewer hurdles"), std::string::npos);
    EXPECT_EQ(joined(checkLevelOrder(*first, next, 2)), "") << "the third level sets the count";
}

namespace {

// Only the stunt rules of a level made of `pieces` and the racing line `path`.
std::string stuntProblems(const json& pieces, const json& path, int levelTime = 60, double autopilotTime = 30) {
    // The fixture supplies the fields the parser needs. Its markers and checkpoints need not fit
    // the new pieces, because checkStunts is called alone and not checkLevel. The default times,
    // 60 over 30, keep the time rule, so a caller who leaves them alone sees jump or loop problems
    // and nothing else.
    json level = goodLevel();
    level["pieces"] = pieces;
    level["aiPath"] = path;
    level["levelTime"] = levelTime;
    // Zero removes the key instead of writing 0, which gives a level whose autopilot time was
    // never measured.
    if (autopilotTime > 0) level["autopilotTime"] = autopilotTime;
    else level.erase("autopilotTime");
    std::string error;
    const auto data = parseLevel(level, error);
    EXPECT_TRUE(data) << error;
    return data ? joined(checkStunts(*data, kSlowestTopSpeed)) : "unreadable";
}

}  // namespace

// A mega ramp 10 m tall with a 25° lip, taken at a pace of 90 (33.3 m/s, 30.2 m/s left at the lip):
// the car comes down the 10 m to the landing deck 88.5 m past the lip (133 m at the top speed).
TEST(LevelCheck, AJumpsLandingMustBeWithinReachOfTheRunUp) {
    // Used twice: parsed alone to find its lip, then placed in each case's level. Both must be the
    // same piece or the decks would be measured from the wrong point.
    json ramp = {{"kind", "megaRamp"}, {"position", {0, 0, 0}}, {"size", {12, 1.5, 1}}, {"rise", 10}, {"lip", 25}};
    std::string error;
    // rampLip needs a parsed piece, so the ramp goes through the parser in the smallest document
    // that serves. It has to parse, not to keep the level rules, which are not run on it.
    const auto parsed = parseLevel(json{{"levelReward", 1}, {"levelTime", 1}, {"levelType", "RiveRadu"},
                                        {"spawnPoint", {{"position", {0, 0, 0}}}}, {"startPointPos", {{"position", {0, 0, 0}}}},
                                        {"finishPointPos", {{"position", {0, 0, 0}}}}, {"pieces", json::array({ramp})}},
                                   error);
    ASSERT_TRUE(parsed) << error;
    const float lipZ = rampLip(parsed->pieces[0]).position.z;
    // A circular arc that starts level and is at 25° after climbing 10 m covers 10 / tan(12.5°) =
    // 45.1 m. An ASSERT, since the landing distances below are all measured from this point.
    ASSERT_NEAR(lipZ, 45.1f, 0.2f);
    struct Case {
        float landingStart;  // metres past the lip where the landing deck begins
        float pace;          // the AI path's pace on the run-up (0: the top speed, 110)
        bool reachable;
    };
    // Two rows sit 5 m past a reach: 93.5 against 88.5 at pace 90, and 138 against 133 at the top
    // speed. At pace 60 (22.2 m/s) the same sum gives a flight of about 37 m, far short of a deck
    // at 85.
    const Case cases[] = {
        {60, 90, true},     // well inside the reach
        {85, 90, true},     // 3.5 m short of the reach: still on the deck
        {93.5f, 90, false}, // 5 m beyond it
        {85, 0, true},      // at the top speed the reach is longer
        {85, 60, false},    // a slow run-up falls short
        {138, 0, false},    // 5 m too far even at the top speed
    };
    for (const Case& c : cases) {
        // Long enough that no reachable case overshoots: a deck from 85 m ends at 145 m, past the
        // 133 m flown at the top speed.
        const float deckLength = 60;
        // The run-up road covers z -40 to 0 and ends where the ramp starts. Half the deck's length
        // is added to the landing road's centre so that its near edge lies exactly landingStart
        // past the lip.
        json pieces = json::array({{{"kind", "road"}, {"position", {0, -0.5, -20}}, {"size", {12, 1, 40}}},
                                   ramp,
                                   {{"kind", "road"}, {"position", {0, -0.5, lipZ + c.landingStart + deckLength / 2}},
                                    {"size", {14, 1, deckLength}}}});
        // A node is x, y, z and an optional pace. Leaving the fourth number out, rather than
        // writing 0, is what selects the top speed.
        json runUp = {0, 0.5, -30};
        if (c.pace > 0) runUp.push_back(c.pace);
        // One node on the run-up, one at the lip half a metre above the 10 m rise, and one 20 m
        // into the deck, so the line crosses the gap.
        const json path = json::array({runUp, {0, 10.5, lipZ}, {0, 0.5, lipZ + c.landingStart + 20}});
        const std::string found = stuntProblems(pieces, path);
        if (c.reachable) EXPECT_EQ(found, "") << "landing " << c.landingStart << " m past the lip at " << c.pace;
        else
            EXPECT_NE(found.find("the landing after the mega ramp at (0.0, 0.0, 0.0) is out of reach"), std::string::npos)
                << "landing " << c.landingStart << " m past the lip at " << c.pace << ": got " << found;
    }
}

// A loop of radius r wants its entry speed² at least 5.5·g·r (the roof with speed to spare).
TEST(LevelCheck, ALoopMustBeEnteredFastEnough) {
    struct Case {
        float radius, pace;  // pace 0: the top speed (110)
        bool fastEnough;
    };
    // With g at 9.81, radius 8 needs √(5.5 · 9.81 · 8) = 20.8 m/s, which reads 56 at 2.7 units per
    // m/s: 80 passes and 50 does not. Radius 20 needs 32.8 m/s, or 89, so 80 fails and 110 passes.
    const Case cases[] = {
        {8, 80, true},   // needs 56
        {8, 50, false},
        {20, 0, true},   // needs 89: only the top speed does
        {20, 80, false},
    };
    for (const Case& c : cases) {
        json pieces = json::array({{{"kind", "road"}, {"position", {0, -0.5, -20}}, {"size", {8, 1, 40}}},
                                   {{"kind", "loop"}, {"position", {0, 0, 0}}, {"size", {8, 0.8, 1}}, {"radius", c.radius}}});
        // As in the jump test, the pace belongs to the node before the stunt, and a node without
        // one means the top speed.
        json runUp = {0, 0.5, -30};
        if (c.pace > 0) runUp.push_back(c.pace);
        const std::string found = stuntProblems(pieces, json::array({runUp, {0, 0.5, 0}, {9, 0.5, 20}}));
        if (c.fastEnough) EXPECT_EQ(found, "") << "radius " << c.radius << " at " << c.pace;
        else EXPECT_NE(found.find("the loop at (0.0, 0.0, 0.0) is entered at"), std::string::npos)
                 << "radius " << c.radius << " at " << c.pace << ": got " << found;
    }
}

TEST(LevelCheck, TheTimeLimitLeavesAPersonRoomOverTheAutopilot) {
    struct Case {
        int levelTime;
        double autopilotTime;  // 0: not measured
        const char* expected;  // "" when it keeps the rule
    };
    // The limit for 30 s is 1.3 · 30 = 39 s. 39 itself passes and 38 fails, so the bound is
    // inclusive. A time of 0 makes stuntProblems drop the key, which is a problem of its own and
    // not a free pass.
    const Case cases[] = {
        {39, 30, ""},
        {60, 30, ""},
        {38, 30, "levelTime 38 is below 1.3 times the autopilot's 30.0 s"},
        {60, 0, "has no autopilotTime"},
    };
    // One flat road without ramp or loop, so the time rule is the one that can speak.
    const json pieces = json::array({{{"kind", "road"}, {"position", {0, -0.5, 0}}, {"size", {12, 1, 40}}}});
    for (const Case& c : cases) {
        const std::string found = stuntProblems(pieces, json::array({{0, 0.5, -10}, {0, 0.5, 10}}), c.levelTime, c.autopilotTime);
        // Tests for an empty expected text: such a case must report nothing, while the others must
        // contain their message.
        if (*c.expected == 0) EXPECT_EQ(found, "") << c.levelTime << " over " << c.autopilotTime;
        else EXPECT_NE(found.find(c.expected), std::string::npos) << c.levelTime << " over " << c.autopilotTime << ": got " << found;
    }
}

// A level file written before the stunt pieces (kept as it shipped) reads as it always did.
TEST(LevelFile, ALevelFromBeforeTheStuntPiecesLoadsUnchanged) {
    std::string error;
    const auto level = loadLevelFile(std::filesystem::path(SKYWAY_SOURCE_DIR) / "tests" / "levels" / "fixtures" / "riveradu_05_before_stunts.json", error);
    ASSERT_TRUE(level) << error;
    EXPECT_EQ(level->name, "Cloud Hopper");
    // A file without the key reads as 0, the value that stands for "not measured".
    EXPECT_EQ(level->autopilotTime, 0);
    size_t roads = 0;
    for (const PieceData& piece : level->pieces) {
        EXPECT_FALSE(isShapedPiece(piece.kind)) << piece.kind;
        EXPECT_EQ(piece.shape.rise, 0);
        // The comparison adds 1 for a road and 0 for other kinds.
        roads += piece.kind == "road";
    }
    // Shows that the loop above really saw a course; over an empty list its checks would pass
    // without testing anything. The level is then checked at index 4, as a fifth level, so the
    // obstacle rules apply to it too.
    EXPECT_GT(roads, 10u);
    // Every old rule still holds; only the time limit's yardstick is missing.
    EXPECT_EQ(joined(checkLevel(*level, 4, LevelType::RiveRadu, kSlowestTopSpeed)),
              "has no autopilotTime (the autopilot's time when the level was made)\n");
}

TEST(LevelFile, ShapedPiecesNeedTheirNumbers) {
    struct Case {
        const char* piece;
        const char* expected;
    };
    // Each piece has one fault: a number left out, or one beyond its range, such as a lip of 85
    // where 60 is the most. The slope's limit depends on two fields: a rise of 15 over a length of
    // 20 is about 37°, which is refused.
    const Case cases[] = {
        {R"({"kind": "megaRamp", "position": [0, 0, 0], "lip": 25})", "rise is missing"},
        {R"({"kind": "megaRamp", "position": [0, 0, 0], "rise": 12, "lip": 85})", "lip must be a number from 5 to 60"},
        {R"({"kind": "bankedCurve", "position": [0, 0, 0], "radius": 30, "angle": 90, "bank": 60})", "bank must be a number from 0 to 45"},
        {R"({"kind": "slope", "position": [0, 0, 0], "size": [12, 1, 20], "rise": 15})", "rise is too steep"},
        {R"({"kind": "loop", "position": [0, 0, 0]})", "radius is missing"},
        {R"({"kind": "boost", "position": [0, 0, 0], "push": -3})", "push must be a number from 0 to 40"},
    };
    for (const Case& c : cases) {
        json level = goodLevel();
        // Appended to a level that parses, so a refusal can come from this piece alone. These are
        // parser errors: no level is returned, and checkLevel is never reached.
        level["pieces"].push_back(json::parse(c.piece));
        std::string error;
        EXPECT_FALSE(parseLevel(level, error)) << c.piece;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.piece << ": " << error;
    }
}

TEST(LevelCheck, TheCommandPassesTheShippedLevelsAndFailsABrokenOne) {
    std::string output;
    // The exit code carries the verdict: 0 when no level is broken, 1 further down when some are.
    EXPECT_EQ(skyway::test::runSkyway("levels check", output), 0) << output;
    EXPECT_NE(output.find("levels, 0 broken"), std::string::npos) << output;

    skyway::test::TempFolder assets;
    std::filesystem::create_directories(assets.path() / "levels");
    std::filesystem::create_directories(assets.path() / "vehicles");
    // --assets points the command at this folder in place of the game's own, so it gets a vehicle
    // list beside the levels.
    std::filesystem::copy_file(std::filesystem::path(SKYWAY_ASSETS_DIR) / "vehicles" / "vehicles.json",
                               assets.path() / "vehicles" / "vehicles.json");
    json broken = goodLevel();
    broken["checkpoints"].erase(0);
    // Each temporary stream closes at the end of its statement, so the files are complete on disk
    // before the command runs. The three cover a level that passes, one that parses but breaks a
    // rule, and one that is not JSON at all.
    std::ofstream(assets.path() / "levels" / "a.json") << goodLevel().dump();
    std::ofstream(assets.path() / "levels" / "b.json") << broken.dump();
    std::ofstream(assets.path() / "levels" / "c.json") << "{ not json";
    std::ofstream(assets.path() / "levels" / "levels.json") << R"({"RiveRadu": ["a.json", "b.json"], "RARizoru": ["c.json"]})";
    // One unreadable file does not end the run: a.json and b.json get their lines as well, and the
    // total counts all three.
    EXPECT_EQ(skyway::test::runSkyway("levels check --assets " + assets.path().string(), output), 1) << output;
    EXPECT_NE(output.find("RiveRadu 1 a.json: ok"), std::string::npos) << output;
    EXPECT_NE(output.find("RiveRadu 2 b.json: has 2 checkpoints"), std::string::npos) << output;
    EXPECT_NE(output.find("RARizoru 1 c.json: "), std::string::npos) << output;
    EXPECT_NE(output.find("c.json: is not valid JSON"), std::string::npos) << output;
    EXPECT_NE(output.find("3 levels, 2 broken"), std::string::npos) << output;
}

TEST(LevelPreview, OnePictureOfEachLevelFromAbove) {
    skyway::test::TempFolder out;
    std::string output;
    // Not created here, so the command has to make the folder itself.
    const auto folder = out.path() / "previews";
    ASSERT_EQ(skyway::test::runSkyway("levels preview " + folder.string(), output), 0) << output;
    std::string error;
    const auto list = loadLevelList(SKYWAY_ASSETS_DIR, error);
    ASSERT_TRUE(list) << error;
    for (const auto* files : {&list->riveRadu, &list->raRizoru})
        for (const auto& file : *files) {
            // A picture takes the name of its level file with the extension changed: a.json would
            // give a.png.
            const auto png = folder / (file.stem().string() + ".png");
            std::ifstream in(png, std::ios::binary);
            // A PNG file has the letters "PNG" in bytes 1 to 3 of its signature. The buffer starts
            // as zeros, so a file that cannot be read fails the comparison.
            char magic[8] = {};
            in.read(magic, 8);
            EXPECT_EQ(std::string(magic + 1, 3), "PNG") << png;
            EXPECT_GT(std::filesystem::file_size(png), 1000u) << png;
        }
    EXPECT_NE(skyway::test::runSkyway("levels preview", output), 0) << "a folder is needed";
}
