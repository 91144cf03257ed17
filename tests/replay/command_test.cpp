// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// `skyway replay FILE --headless`: the real program re-simulates a recording and says how it ended,
// exit 0 when that is the recording's own end, 3 when not, 2 (with the reason) for a file this game
// cannot replay.
#include <gtest/gtest.h>

#include "src/replay/run_recording.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_game.h"

using namespace skyway;
using namespace skyway::test;

namespace {

// A recording of the autopilot on the first level, made by the real program.
RunRecording madeByTheGame(const TempFolder& data) {
    // A function that returns a value cannot use the ASSERT macros, so failures are noted here and
    // the test goes on.
    std::string output;
    EXPECT_EQ(runSkyway("--headless --autopilot --mode 0 --level 0 --vehicle 0 --data-dir " + data.path().string(), output), 0)
        << output;
    auto run = decodeRunRecording(readBytes(data / "replays/last.run"));
    EXPECT_TRUE(run);
    // An unreadable file gives a default recording, as reading an empty optional would be
    // undefined; the check above has already failed the test.
    return run.value_or(RunRecording{});
}

}  // namespace

TEST(ReplayCommand, ChecksARecordingAndRefusesWhatItCannotReplay) {
    TempFolder data;
    const RunRecording run = madeByTheGame(data);
    ASSERT_EQ(run.outcome, RunRecording::Outcome::Complete);

    // Exit status and message are both checked, since five of the cases share status 2.
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        int status;
        std::string said;
    };
    // Each copy gets one change, so its result has one cause.
    RunRecording otherVersion = run, otherStep = run, otherLevel = run, altered = run;
    otherVersion.gameVersion = "0.0.1";
    otherStep.physicsStep = 0.01f;
    // Flipping one bit makes a hash that is sure to differ.
    otherLevel.levelHash ^= 1;
    // The altered copy is still a well-formed recording of this version, so it is replayed and
    // ends with 3 instead of being refused with 2. The step is counted from the race start, past
    // the countdown.
    altered.inputs.at(static_cast<size_t>(run.raceStartStep + 60)).steer += 0.4f;
    auto cut = encodeRunRecording(run);
    // Cut after encoding: the bytes themselves must end early, not describe a shorter run.
    cut.resize(cut.size() / 2);
    const Case cases[] = {
        {"its own", encodeRunRecording(run), 0, "matches the recording"},
        {"one step altered", encodeRunRecording(altered), 3, "replay: differs from the recording"},
        {"another version", encodeRunRecording(otherVersion), 2,
         "it was recorded by Skyway Stunts 0.0.1 and this is " SKYWAY_VERSION ", whose physics may differ"},
        {"another physics step", encodeRunRecording(otherStep), 2, "it was recorded with physics steps of 0.01 s"},
        {"another level", encodeRunRecording(otherLevel), 2, "level 0 of RiveRadu is not the one it was recorded on"},
        {"cut short", cut, 2, "is no run recording this game can read: it is cut short"},
        {"no recording", {'h', 'e', 'l', 'l', 'o'}, 2, "it is not a run recording"},
    };
    for (const Case& c : cases) {
        // One file name serves all the cases, so only the bytes differ from one call to the next.
        const auto file = data / "case.run";
        writeBytes(file, c.bytes);
        std::string output;
        EXPECT_EQ(runSkyway("replay " + file.string() + " --headless", output), c.status) << c.what << "\n" << output;
        EXPECT_NE(output.find(c.said), std::string::npos) << c.what << "\n" << output;
    }

    std::string output;
    EXPECT_EQ(runSkyway("replay " + (data / "missing.run").string() + " --headless", output), 2);
    EXPECT_NE(output.find("there is no such file"), std::string::npos) << output;
    EXPECT_EQ(runSkyway("replay --headless", output), 2);
    EXPECT_NE(output.find("replay needs a recording file"), std::string::npos) << output;
    // The recording is the game's own, unaltered, so only the level and mode options can be the
    // reason for the 2.
    EXPECT_EQ(runSkyway("replay " + (data / "replays/last.run").string() + " --headless --level 3 --mode 0", output), 2);
    EXPECT_NE(output.find("do not go with replay"), std::string::npos) << output;
}
