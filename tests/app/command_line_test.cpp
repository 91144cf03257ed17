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
    EXPECT_EQ(runSkyway("--headless --frames 600 --data-dir " + data.path().string(), out), 0) << out;
    EXPECT_NE(out.find("headless run: 600 frames, 10.00 s game time, scene \"showcase\", 0 errors"), std::string::npos) << out;
    EXPECT_TRUE(std::filesystem::exists(data.path() / "preferences.sqlite"));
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
