// The skyway binary as a player or developer runs it.
#include <fstream>

#include <gtest/gtest.h>

#include "tests/support/test_game.h"

using skyway::test::runSkyway;
using skyway::test::TempFolder;

namespace {

TEST(CommandLineTest, HeadlessRunOnAFreshFolderEndsWithItsSummary) {
    TempFolder data;
    std::string out;
    // A fresh install waits on the consent question with the clock stopped, and stays in the boot scene.
    EXPECT_EQ(runSkyway("--headless --frames 600 --data-dir " + data.path().string(), out), 0) << out;
    EXPECT_NE(out.find("headless run: 600 frames, 0.02 s game time, scene \"boot\", 0 errors"), std::string::npos) << out;
    EXPECT_TRUE(std::filesystem::exists(data.path() / "preferences.sqlite"));

    // Answered in the first frames, the run goes on to the menu and its clock runs.
    const auto script = data.path() / "consent.script";
    std::ofstream(script) << "@3 click Consent/Panel/Dialog/Allow\n";
    EXPECT_EQ(runSkyway("--headless --frames 603 --script " + script.string() + " --data-dir " + data.path().string(), out), 0)
        << out;
    EXPECT_NE(out.find("headless run: 603 frames, 10.0"), std::string::npos) << out;
    EXPECT_NE(out.find("s game time, scene \"home\", 0 errors"), std::string::npos) << out;
}

TEST(CommandLineTest, BadOptionsExitWithStatusTwo) {
    std::string out;
    EXPECT_EQ(runSkyway("--headless --warp 9", out), 2);
    EXPECT_NE(out.find("unknown option '--warp'"), std::string::npos) << out;
    EXPECT_EQ(runSkyway("--headless --frames zero", out), 2);
    EXPECT_EQ(runSkyway("--headless --scene nowhere --frames 1", out), 2);
    EXPECT_EQ(runSkyway("--help", out), 0);
    EXPECT_NE(out.find("--data-dir"), std::string::npos);
}

TEST(CommandLineTest, EveryCommandsHelpPrintsItsUsageAndSucceeds) {
    const std::pair<const char*, const char*> cases[] = {
        {"--help", "of mode M (0 Mega Ramps,\n                    1 GT Stunts)"},
        {"-h", "--testing"},
        {"levels --help", "usage: skyway levels check"},
        {"levels check --help", "usage: skyway levels check"},
        {"levels -h", "skyway levels preview DIR"},
        {"record --help", "usage: skyway record show FILE"},
        {"record show --help", "skyway record write FILE"},
        {"translate --help", "usage: skyway translate --key KEY"},
    };
    for (const auto& [args, usage] : cases) {
        std::string out;
        EXPECT_EQ(runSkyway(args, out), 0) << args << "\n" << out;
        EXPECT_NE(out.find(usage), std::string::npos) << args << "\n" << out;
    }
    // Asked wrongly, the usage still shows, with a failing status.
    std::string out;
    EXPECT_EQ(runSkyway("levels", out), 2);
    EXPECT_NE(out.find("usage: skyway levels check"), std::string::npos) << out;
}

TEST(CommandLineTest, ACorruptPreferencesFileIsKeptBesideAndTheGameStartsFresh) {
    TempFolder data;
    {
        std::ofstream bad(data.path() / "preferences.sqlite", std::ios::binary);
        bad << std::string(8192, '\x5a');
    }
    std::string out;
    EXPECT_EQ(runSkyway("--headless --frames 30 --data-dir " + data.path().string(), out), 0) << out;
    EXPECT_NE(out.find("error:"), std::string::npos) << out;
    int kept = 0;
    for (auto& entry : std::filesystem::directory_iterator(data.path()))
        if (entry.path().filename().string().starts_with("preferences.sqlite.corrupt-")) ++kept;
    EXPECT_EQ(kept, 1);
}

TEST(CommandLineTest, ScriptErrorsAreReportedWithTheirLine) {
    TempFolder data;
    const auto script = data.path() / "bad.script";
    std::ofstream(script) << "0.5 key_down Space\n1.0 fly away\n";
    std::string out;
    EXPECT_EQ(runSkyway("--headless --frames 10 --data-dir " + data.path().string() + " --script " + script.string(), out), 2);
    EXPECT_NE(out.find("line 2: unknown event 'fly'"), std::string::npos) << out;
}

}  // namespace
