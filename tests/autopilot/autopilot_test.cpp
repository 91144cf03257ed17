// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// The content's promise: the autopilot completes every level of both modes with vehicle 0 at its
// fresh build, within the level's time and without a fall, at the fixed headless frame time. Each
// run is the real game (`skyway --headless --autopilot`) on a fresh data folder, and the recording
// it keeps replays to the same end (`skyway replay FILE --headless`).
#include <fstream>
#include <regex>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "src/gameplay/level_file.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_game.h"

using namespace skyway;
using skyway::test::runSkyway;
using skyway::test::TempFolder;

namespace {

// Serves as both the expected size of each list and the exclusive end of the parameter range, so
// levels 0 to 14 are run in each mode.
constexpr int kLevelsPerMode = 15;

const LevelList& shippedLevels() {
    // The list is read once, on the first call. A load failure is reported in the test that
    // happens to call first; later callers get the same empty list, and expectCompleted then stops
    // at its bounds check.
    static const LevelList list = [] {
        std::string error;
        auto l = loadLevelList(SKYWAY_ASSETS_DIR, error);
        EXPECT_TRUE(l) << error;
        return l.value_or(LevelList{});
    }();
    return list;
}

// Trailing newlines are skipped before the line is cut out; output that is empty or all newlines
// gives an empty string.
std::string lastLine(const std::string& output) {
    const auto end = output.find_last_not_of('\n');
    if (end == std::string::npos) return {};
    const auto start = output.find_last_of('\n', end);
    // For "a\nresult: x\n\n", end is 10 and start is 1, so 9 characters are taken from index 2:
    // "result: x". With no earlier newline the cut starts at 0.
    return output.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1) + 1);
}

struct AutopilotRunResult {
    int exitCode;
    std::string line, output;
    int replayExitCode = -1;  // the run's recording replayed (-1: none was kept)
    std::string replayLine{}, replayOutput{};
};

// Runs the game and then, if a recording was kept, replays it. The replay must happen in here,
// while the data folder object is alive. The extra arguments go to both commands, so an asset
// override applies to the replay as well.
AutopilotRunResult autopilot(int mode, int level, const std::string& extra = "") {
    TempFolder data;
    std::string output;
    const int code = runSkyway("--headless --autopilot --mode " + std::to_string(mode) + " --level " + std::to_string(level) +
                                   " --vehicle 0 --data-dir " + data.path().string() + " " + extra,
                               output);
    // Only the first three members are set here; the replay members keep their defaults unless a
    // recording is found below.
    AutopilotRunResult result{code, lastLine(output), output};
    const auto recording = data / "replays/last.run";
    if (std::filesystem::exists(recording)) {
        result.replayExitCode = runSkyway("replay " + recording.string() + " --headless " + extra, result.replayOutput);
        result.replayLine = lastLine(result.replayOutput);
    }
    return result;
}

// The parameter is the zero-based level index, shared by the tests of both modes.
class AutopilotLevel : public ::testing::TestWithParam<int> {};

// The fatal assertions below return from this helper only, so the parameterised tests do nothing
// after calling it.
void expectCompleted(int mode, int level) {
    const auto& files = mode == 0 ? shippedLevels().riveRadu : shippedLevels().raRizoru;
    ASSERT_LT(level, static_cast<int>(files.size()));
    std::string error;
    const auto content = loadLevelFile(files[level], error);
    ASSERT_TRUE(content) << error;

    const AutopilotRunResult run = autopilot(mode, level);
    // The match refers into the searched string instead of copying it, so the run result is held
    // in a named variable that outlives it.
    std::smatch m;
    const std::regex complete("result: complete mode=(\\d+) level=(\\d+) time=([0-9.]+) coins=(\\d+) falls=(\\d+)");
    // The whole last line must match. This is fatal because the number conversions below would
    // throw on empty groups.
    ASSERT_TRUE(std::regex_match(run.line, m, complete)) << files[level].filename() << ": " << run.line;
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(std::stoi(m[1]), mode);
    EXPECT_EQ(std::stoi(m[2]), level);
    EXPECT_LT(std::stod(m[3]), content->levelTime) << files[level].filename() << " takes too long";
    // Copied out because the second match overwrites m. The time is later compared as text, so the
    // replay has to print exactly the same digits.
    const std::string time = m[3];
    EXPECT_GT(std::stoi(m[4]), 0) << "coins lie along the line";
    EXPECT_EQ(std::stoi(m[5]), 0) << files[level].filename() << " was completed only after a fall";

    // Its recording re-simulates to the same finish, in the same time, to the same place.
    EXPECT_EQ(run.replayExitCode, 0) << run.replayOutput;
    const std::regex replayed("replay: complete mode=(\\d+) level=(\\d+) time=([0-9.]+) position=\\(.*\\) matches the recording");
    ASSERT_TRUE(std::regex_match(run.replayLine, m, replayed)) << run.replayOutput;
    EXPECT_EQ(std::stoi(m[1]), mode);
    EXPECT_EQ(std::stoi(m[2]), level);
    EXPECT_EQ(m[3], time) << "the replay's time is the run's";
}

}  // namespace

TEST(AutopilotRun, EachModeHasFifteenLevels) {
    EXPECT_EQ(shippedLevels().riveRadu.size(), kLevelsPerMode);
    EXPECT_EQ(shippedLevels().raRizoru.size(), kLevelsPerMode);
}

TEST(AutopilotRun, ALevelWithoutAPathFailsWithItsReasonAndExitStatus3) {
    // The game's content with one level a mode, whose AI path is taken out.
    TempFolder assets;
    const std::filesystem::path shipped = SKYWAY_ASSETS_DIR;
    // Everything but the levels folder is linked to the shipped content, so the test can write its
    // own levels without changing the real ones.
    for (const auto& entry : std::filesystem::directory_iterator(shipped))
        if (entry.path().filename() != "levels")
            std::filesystem::create_directory_symlink(entry.path(), assets / entry.path().filename().string());
    std::filesystem::create_directory(assets / "levels");
    nlohmann::json level = nlohmann::json::parse(std::ifstream(shipped / "levels" / "riveradu_01.json"));
    level.erase("aiPath");
    // Both streams are temporaries that close at the end of their statement, so the files are
    // complete before the game is started.
    std::ofstream(assets / "levels/a.json") << level.dump();
    std::ofstream(assets / "levels/levels.json") << R"({"RiveRadu": ["a.json"], "RARizoru": ["a.json"]})";
    const AutopilotRunResult run = autopilot(0, 0, "--assets " + assets.path().string());
    EXPECT_EQ(run.line, "result: failed mode=0 level=0 reason=no-ai-path") << run.output;
    EXPECT_EQ(run.exitCode, 3);

    // Each list holds one level, so index 3 is past its end. The exit status is the same as for a
    // missing path; only the reason tells the two apart.
    const AutopilotRunResult missing = autopilot(0, 3, "--assets " + assets.path().string());
    EXPECT_EQ(missing.line, "result: failed mode=0 level=3 reason=level-not-built") << missing.output;
    EXPECT_EQ(missing.exitCode, 3);
}

TEST(AutopilotRun, NeedsALevelToDrive) {
    std::string output;
    // A command line without a level exits with 2, distinct from the 3 of a run that was asked for
    // properly but failed.
    EXPECT_EQ(runSkyway("--headless --autopilot", output), 2);
    EXPECT_NE(output.find("--autopilot needs --mode and --level"), std::string::npos) << output;
}

TEST_P(AutopilotLevel, RiveRaduIsCompleted) { expectCompleted(0, GetParam()); }
TEST_P(AutopilotLevel, RARizoruIsCompleted) { expectCompleted(1, GetParam()); }

INSTANTIATE_TEST_SUITE_P(Level, AutopilotLevel, ::testing::Range(0, kLevelsPerMode));
