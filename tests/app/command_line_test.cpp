// The skyway binary as a player or developer runs it.
#include <fstream>

#include <gtest/gtest.h>

#include "tests/support/test_game.h"

using skyway::test::runCommand;
using skyway::test::runSkyway;
using skyway::test::TempFolder;

namespace {

namespace fs = std::filesystem;

int countOf(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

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

// A run that cannot have what it asked for stops before it starts, with one message and status 2,
// and leaves the data folder it was given as it was.
TEST(CommandLineTest, RunsThatCannotHaveWhatTheyNeedAreRefusedWithOneMessage) {
    TempFolder temp;
    std::ofstream(temp / "a-file") << "not a folder";
    const std::string data = " --data-dir " + (temp / "data").string();
    const struct {
        std::string args;
        std::string message;
    } cases[] = {
        {"--assets " + (temp / "nonexistent").string() + data, "--assets \"" + (temp / "nonexistent").string() + "\""},
        {"--assets " + temp.path().string() + data, "does not hold the game's content"},
        {"--data-dir /dev/null", "\"/dev/null\" cannot be used"},
        {"--data-dir " + (temp / "a-file").string(), "a-file\" cannot be used: it is not a folder"},
        {"--vehicle 20 --scene testtrack" + data, "--vehicle 20: there is no such vehicle (vehicles are 0 to 19)"},
        {"--vehicle 1000 --mode 0 --level 0" + data, "--vehicle 1000: there is no such vehicle"},
        {"--script " + temp.path().string() + data, "is a folder, not a script"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        std::string out;
        EXPECT_EQ(runSkyway("--headless --frames 5 " + c.args, out), 2) << out;
        EXPECT_NE(out.find(c.message), std::string::npos) << out;
        EXPECT_EQ(countOf(out, "error:"), 1) << out;
        EXPECT_EQ(out.find("headless run:"), std::string::npos) << out;
        EXPECT_FALSE(fs::exists(temp / "data" / "preferences.sqlite")) << "nothing was started";
    }
}

TEST(CommandLineTest, TheLastVehicleAndAnEmptyScriptAreValid) {
    TempFolder data;
    std::string out;
    EXPECT_EQ(runSkyway("--headless --frames 5 --scene testtrack --vehicle 19 --data-dir " + data.path().string(), out), 0)
        << out;
    EXPECT_NE(out.find("scene \"testtrack\", 0 errors"), std::string::npos) << out;
    EXPECT_EQ(runSkyway("--headless --frames 5 --script /dev/null --data-dir " + data.path().string(), out), 0) << out;
    EXPECT_NE(out.find("headless run: 5 frames"), std::string::npos) << out;
    EXPECT_NE(out.find(", 0 errors"), std::string::npos) << out;
}

// Without a display the game used to fall back to running unseen; a window that cannot open now ends
// the run at once.
TEST(CommandLineTest, AWindowThatCannotOpenEndsTheRunWithStatusOne) {
    TempFolder data;
    std::string out;
    EXPECT_EQ(runCommand("SDL_VIDEODRIVER=nonsense " SKYWAY_BINARY " --frames 5 --data-dir " + data.path().string(), out), 1)
        << out;
    EXPECT_NE(out.find("error: No window could be opened: SDL could not start video (SDL_VIDEODRIVER=nonsense)"),
              std::string::npos)
        << out;
    EXPECT_EQ(countOf(out, "error:"), 1) << out;
}

// A copy of the program laid out as a package installs it reads the content beside it, from any
// working folder, and never falls back to the source tree it was built from.
TEST(CommandLineTest, AnInstalledCopyReadsTheContentBesideItAndNothingElse) {
    TempFolder root;
    const fs::path games = root / "usr" / "games";
    const fs::path content = root / "usr" / "share" / "skyway-stunts";
    fs::create_directories(games);
    fs::create_directories(content.parent_path());
    fs::copy_file(SKYWAY_BINARY, games / "skyway");
    fs::create_directory_symlink(fs::path(SKYWAY_SOURCE_DIR) / "assets", content);
    const std::string run = "cd / && env -u SKYWAY_ASSETS " + (games / "skyway").string() +
                            " --headless --frames 30 --data-dir " + (root / "data").string();
    std::string out;
    EXPECT_EQ(runCommand(run, out), 0) << out;
    EXPECT_NE(out.find("headless run: 30 frames"), std::string::npos) << out;
    EXPECT_NE(out.find(", 0 errors"), std::string::npos) << out;

    fs::remove(content);
    EXPECT_EQ(runCommand(run, out), 2) << out;
    EXPECT_NE(out.find("the installation \"" + content.string() + "\""), std::string::npos) << out;
    EXPECT_EQ(out.find("build tree"), std::string::npos) << out;

    // $SKYWAY_ASSETS names content anywhere.
    EXPECT_EQ(runCommand("cd / && SKYWAY_ASSETS=" SKYWAY_SOURCE_DIR "/assets " + (games / "skyway").string() +
                             " --headless --frames 30 --data-dir " + (root / "data").string(),
                         out),
              0)
        << out;
}

}  // namespace
