// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// The skyway binary as a player or developer runs it.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

#include <gtest/gtest.h>

#include "tests/support/test_game.h"
#include "tests/web/loopback_server.h"

using skyway::test::runCommand;
using skyway::test::runSkyway;
using skyway::test::TempFolder;

namespace {

namespace fs = std::filesystem;

// Runs the built binary with option strings and judges it by its exit status, its printed text and
// the files it leaves. In these tests status 0 is a finished run, 1 a window that cannot open, 2 a
// refused request and 3 a level stopped before its finish. Tests that depend on saved state
// declare a temporary data folder, and where two runs share one, their order matters. The content
// tests chain three helpers: shipped reads a file, replaced edits it, and EditedAssets lays it out
// among links to the rest. Error counts come from countOf, which resumes one character after each
// match.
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
    // With the clock stopped, 600 frames add up to no more than 0.02 s, about one frame at sixty a
    // second, so the figure itself proves that the wait froze game time.
    EXPECT_NE(out.find("headless run: 600 frames, 0.02 s game time, scene \"boot\", 0 errors"), std::string::npos) << out;
    EXPECT_TRUE(std::filesystem::exists(data.path() / "preferences.sqlite"));

    // Answered in the first frames, the run goes on to the menu and its clock runs.
    const auto script = data.path() / "consent.script";
    // The stream is a temporary, destroyed at the end of this statement, so the script is flushed
    // and closed before the program opens it. The other scripts here depend on the same thing.
    std::ofstream(script) << "@3 click Consent/Panel/Dialog/Allow\n";
    EXPECT_EQ(runSkyway("--headless --frames 603 --script " + script.string() + " --data-dir " + data.path().string(), out), 0)
        << out;
    // The click comes at frame 3, which leaves about 600 frames of running clock: 600 / 60 = 10 s.
    // The text stops after "10.0" so that a frame more or less in the last digit does not fail the
    // test.
    EXPECT_NE(out.find("headless run: 603 frames, 10.0"), std::string::npos) << out;
    EXPECT_NE(out.find("s game time, scene \"home\", 0 errors"), std::string::npos) << out;
}

// --trace-vehicle: one line a frame from the driven vehicle's first frame to the last of --frames,
// numbered as --frames counts, the vehicle moving once the countdown is over; a file that cannot be
// written ends the run before it starts.
TEST(CommandLineTest, TheVehicleTraceHasALineForEveryFrameOfTheLevel) {
    TempFolder data;
    std::string out;
    const auto script = data.path() / "consent.script";
    std::ofstream(script) << "@3 click Consent/Panel/Dialog/Allow\n";
    // This short run is here to answer the consent question. The traced run below has no script
    // and uses the same data folder, so it must come second.
    ASSERT_EQ(runSkyway("--headless --frames 20 --script " + script.string() + " --data-dir " + data.path().string(), out), 0)
        << out;
    const auto trace = data.path() / "trace.txt";
    // Status 3 is the expected result, since 900 frames are too few for the autopilot to finish.
    // The assertion stops the test here if the run ended otherwise, before a missing or partial
    // trace is read.
    ASSERT_EQ(runSkyway("--headless --frames 900 --mode 1 --level 0 --autopilot --data-dir " + data.path().string() +
                            " --trace-vehicle " + trace.string(), out),
              3)
        << "stopped before the finish: " << out;
    std::ifstream in(trace);
    std::string header;
    std::getline(in, header);
    EXPECT_EQ(header, "frame time x y z speed");
    // A previous of -1 means that no row has been read yet, which exempts the first row from the
    // consecutive-number check, as the vehicle appears some frames into the run.
    long frame = 0, previous = -1, lines = 0;
    double time = 0, x = 0, y = 0, z = 0, speed = 0, firstZ = 0, topSpeed = 0;
    // At the end of the file the read fails before any number is parsed, so frame and z keep the
    // values of the last row for the checks after the loop.
    while (in >> frame >> time >> x >> y >> z >> speed) {
        if (previous >= 0) EXPECT_EQ(frame, previous + 1) << "one line a frame";
        if (lines++ == 0) firstZ = z;
        previous = frame;
        topSpeed = std::max(topSpeed, speed);
    }
    EXPECT_EQ(frame, 900) << "the last frame run";
    // Rows are consecutive and end at 900, so more than 600 of them means the vehicle was there by
    // frame 300 at the latest: 900 - 300 + 1 = 601.
    EXPECT_GT(lines, 600);
    EXPECT_GT(std::abs(z - firstZ), 5) << "the autopilot drove off";
    EXPECT_GT(topSpeed, 10);

    // The parent folder is never created, so the trace file cannot be opened whatever the user's
    // permissions are.
    EXPECT_EQ(runSkyway("--headless --frames 5 --data-dir " + data.path().string() + " --trace-vehicle " +
                            (data.path() / "no-such-folder" / "trace.txt").string(), out),
              2);
    EXPECT_NE(out.find("--trace-vehicle: cannot write"), std::string::npos) << out;
}

TEST(CommandLineTest, BadOptionsExitWithStatusTwo) {
    std::string out;
    // The message has to quote the option as typed, so that a misspelling can be found in a long
    // command line.
    EXPECT_EQ(runSkyway("--headless --warp 9", out), 2);
    EXPECT_NE(out.find("unknown option '--warp'"), std::string::npos) << out;
    EXPECT_EQ(runSkyway("--headless --frames zero", out), 2);
    EXPECT_EQ(runSkyway("--headless --scene nowhere --frames 1", out), 2);
    EXPECT_EQ(runSkyway("--help", out), 0);
    EXPECT_NE(out.find("--data-dir"), std::string::npos);
}

// Each pair holds the arguments and a piece of the text they must print. Several pairs look for
// different pieces of what one command prints, which shows that its help is given in full both
// with and without the subcommand.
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
        {"models --help", "usage: skyway models check"},
        {"models check -h", "usage: skyway models check"},
        {"notifications --help", "usage: skyway notifications"},
    };
    for (const auto& [args, usage] : cases) {
        std::string out;
        EXPECT_EQ(runSkyway(args, out), 0) << args << "\n" << out;
        EXPECT_NE(out.find(usage), std::string::npos) << args << "\n" << out;
    }
    // Asked wrongly, the usage still shows, with a failing status.
    std::string out;
    // A command group without its subcommand is an error, unlike a request for help, so a calling
    // script can tell the two apart by status although both print the usage.
    EXPECT_EQ(runSkyway("levels", out), 2);
    EXPECT_NE(out.find("usage: skyway levels check"), std::string::npos) << out;
}

TEST(CommandLineTest, ACorruptPreferencesFileIsKeptBesideAndTheGameStartsFresh) {
    TempFolder data;
    {
        // The inner block closes the stream, so all 8192 bytes are on disk before the game starts.
        // One byte repeated cannot be a database, because an SQLite file opens with a fixed text
        // header.
        std::ofstream bad(data.path() / "preferences.sqlite", std::ios::binary);
        bad << std::string(8192, '\x5a');
    }
    std::string out;
    EXPECT_EQ(runSkyway("--headless --frames 30 --data-dir " + data.path().string(), out), 0) << out;
    // The run succeeds and still has to print the error, so the player learns that the old
    // settings were set aside.
    EXPECT_NE(out.find("error:"), std::string::npos) << out;
    int kept = 0;
    for (auto& entry : std::filesystem::directory_iterator(data.path()))
        if (entry.path().filename().string().starts_with("preferences.sqlite.corrupt-")) ++kept;
    // Exactly one file: none would mean the damaged data was lost, and two that it was set aside
    // twice in a single run. The rest of the name after the prefix is left open.
    EXPECT_EQ(kept, 1);
}

TEST(CommandLineTest, ScriptErrorsAreReportedWithTheirLine) {
    TempFolder data;
    const auto script = data.path() / "bad.script";
    // The first line is valid on purpose. The fault on the second shows that the reported number
    // counts lines of the script from 1.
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
    // The folder is named but not created, so a preferences file found in it later could only have
    // come from a run that went ahead.
    const std::string data = " --data-dir " + (temp / "data").string();
    // Each case pairs the options with a part of the message they must cause. Vehicle 20 is the
    // first number past the valid range of 0 to 19, and 1000 lies far outside it.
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
        // A count of one rules out follow-on errors, which would show that the program carried on
        // after the refusal.
        EXPECT_EQ(countOf(out, "error:"), 1) << out;
        EXPECT_EQ(out.find("headless run:"), std::string::npos) << out;
        EXPECT_FALSE(fs::exists(temp / "data" / "preferences.sqlite")) << "nothing was started";
    }
}

TEST(CommandLineTest, TheLastVehicleAndAnEmptyScriptAreValid) {
    TempFolder data;
    std::string out;
    // Vehicle 19 is the upper edge of the range whose first invalid number, 20, is refused in the
    // test above.
    EXPECT_EQ(runSkyway("--headless --frames 5 --scene testtrack --vehicle 19 --data-dir " + data.path().string(), out), 0)
        << out;
    EXPECT_NE(out.find("scene \"testtrack\", 0 errors"), std::string::npos) << out;
    // Reading /dev/null gives end of file at once, so it serves as an empty script. It is not a
    // regular file either, so a check that accepts only regular files would fail here.
    EXPECT_EQ(runSkyway("--headless --frames 5 --script /dev/null --data-dir " + data.path().string(), out), 0) << out;
    EXPECT_NE(out.find("headless run: 5 frames"), std::string::npos) << out;
    EXPECT_NE(out.find(", 0 errors"), std::string::npos) << out;
}

// Without a display the game used to fall back to running unseen; a window that cannot open now ends
// the run at once.
TEST(CommandLineTest, AWindowThatCannotOpenEndsTheRunWithStatusOne) {
    TempFolder data;
    std::string out;
    // The variable is set in front of the program's name, so this goes through runCommand instead
    // of runSkyway. Leaving out --headless is what makes the program try to open a window.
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
    // Only the parent is made, because creating the link below fails if something already exists
    // under its name.
    fs::create_directories(content.parent_path());
    // The program is copied rather than linked, so that the path of the running file lies inside
    // the made-up installation. The content may be a link, since it is only read.
    fs::copy_file(SKYWAY_BINARY, games / "skyway");
    fs::create_directory_symlink(fs::path(SKYWAY_SOURCE_DIR) / "assets", content);
    // Starting from / rules out content found through the working folder, and env -u drops a
    // SKYWAY_ASSETS inherited from the developer's shell, which would otherwise decide the result.
    const std::string run = "cd / && env -u SKYWAY_ASSETS " + (games / "skyway").string() +
                            " --headless --frames 30 --data-dir " + (root / "data").string();
    std::string out;
    EXPECT_EQ(runCommand(run, out), 0) << out;
    EXPECT_NE(out.find("headless run: 30 frames"), std::string::npos) << out;
    EXPECT_NE(out.find(", 0 errors"), std::string::npos) << out;

    // This removes the link and leaves the source tree's assets alone. Don't turn it into
    // remove_all on a path below the link, which would reach the real files.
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

namespace {

// Returns the whole file as text. A file that cannot be opened gives an empty string, which then
// fails in replaced, where the searched text is not found.
std::string shipped(const std::string& relativePath) {
    std::ifstream in(SKYWAY_SOURCE_DIR "/assets/" + relativePath);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Changes the first match and no other. A missing match is a test failure, so a case cannot pass
// unnoticed on unedited content after the shipped file has changed.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Settings with every address on this machine (where the case left one): the runs below ask
// nothing of the world.
std::string loopback(std::string text) {
    // Unlike in replaced, a missing address is accepted here, because a case may already have put
    // something else in its place. Text after the matched part, such as a query, is kept.
    for (auto [from, to] : {std::pair{"\"1.1.1.1\"", "\"127.0.0.1\""},
                            std::pair{"https://config.skywaystunts.example/ads/show-ads-flags.json", "http://127.0.0.1:9/config"}})
        if (const size_t at = text.find(from); at != std::string::npos) text.replace(at, std::strlen(from), to);
    return text;
}

// A copy of the game's content with one file rewritten: the rest are links to the shipped files,
// but for the settings, which are copies that keep every address on 127.0.0.1.
class EditedAssets {
public:
    // Works on two levels, so relativePath must be a folder and a file directly in it. For
    // "vehicles/stats.json", vehicles becomes a real folder with stats.json written and its other
    // files linked, settings is copied file by file, and the remaining entries are linked whole.
    // The content is written when the loop meets the file of that name, so it can replace a
    // shipped file but not add one.
    EditedAssets(const std::string& relativePath, const std::string& content) {
        for (const auto& entry : std::filesystem::directory_iterator(SKYWAY_SOURCE_DIR "/assets")) {
            const auto name = entry.path().filename();
            if (name != "settings" && name != *std::filesystem::path(relativePath).begin()) {
                std::filesystem::create_symlink(entry.path(), folder_ / name.string());
                continue;
            }
            std::filesystem::create_directories(folder_ / name.string());
            for (const auto& file : std::filesystem::directory_iterator(entry.path())) {
                const std::string relative = (name / file.path().filename()).string();
                if (relative == relativePath) std::ofstream(folder_ / relative) << loopback(content);
                else if (name == "settings") std::ofstream(folder_ / relative) << loopback(shipped(relative));
                else std::filesystem::create_symlink(file.path(), folder_ / relative);
            }
        }
    }
    std::string path() const { return folder_.path().string(); }

private:
    TempFolder folder_;
};

TEST(CommandLineTest, ContentWithValuesItsFieldsCannotHoldIsReportedAndTheGameRunsOn) {
    struct Case {
        const char* file;
        std::string content;
        const char* error;
    };
    // Several edits insert a new value and hand the old one to a dummy key, so the JSON stays well
    // formed: "mass": 1200 would become "mass": 1e39, "x": 1200. The sizes are chosen by type:
    // 1e999 is too large for a double, 1e39 fits a double but not a float, and 1e19 is past the
    // largest signed 64-bit integer, about 9.2e18.
    const Case cases[] = {
        // A number where a text belongs used to abort the game at boot.
        {"settings/app.json", replaced(shipped("settings/app.json"), "\"1.1.1.1\"", "5"),
         "settings/app.json: pingTarget must be a text"},
        {"settings/app.json", replaced(shipped("settings/app.json"), "\"privacyPolicyURL\":", "\"privacyPolicyURL\": [1], \"x\":"),
         "settings/app.json: privacyPolicyURL must be a text"},
        {"settings/ads.json", replaced(shipped("settings/ads.json"), "15", "1e999"),
         "settings/ads.json: holds a number out of range"},
        {"settings/ads.json", replaced(shipped("settings/ads.json"), "\"fillRate\": 0.9", "\"fillRate\": 1e300"),
         "settings/ads.json: mediationStandIn.fillRate must be a number from 0 to 1"},
        {"localization/LocalizationData.json", "{\"localizationItems\": [-1e999]}", "holds a number out of range"},
        {"vehicles/vehicles.json", replaced(shipped("vehicles/vehicles.json"), "\"mass\": ", "\"mass\": 1e39, \"x\": "),
         "vehicles[0].mass must be a number from 200 to 6000"},
        {"vehicles/stats.json", replaced(shipped("vehicles/stats.json"), "\"price\": ", "\"price\": 1e19, \"x\": "),
         "vehicleSpecs[0].price must be a whole number"},
        {"levels/rarizoru_01.json", replaced(shipped("levels/rarizoru_01.json"), "\"levelTime\": ", "\"levelTime\": 1e999, \"x\": "),
         "rarizoru_01.json: holds a number out of range"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EditedAssets assets(c.file, c.content);
        TempFolder data;
        const auto script = data.path() / "consent.script";
        std::ofstream(script) << "@3 click Consent/Panel/Dialog/Allow\n";
        std::string out, both;
        // Into the first level of RARizoru (vehicles, level files) and, for the rest, boot and menu.
        for (const std::string run : {"--mode 1 --level 0", ""}) {
            EXPECT_EQ(runSkyway("--headless --frames 400 " + run + " --assets " + assets.path() + " --script " +
                                    script.string() + " --data-dir " + data.path().string(),
                                out),
                      0)
                << out;
            EXPECT_NE(out.find("headless run: 400 frames"), std::string::npos) << out;
            // A case does not say which run loads its file, so the output of both is joined and
            // the message may come from either.
            both += out;
        }
        EXPECT_NE(both.find(c.error), std::string::npos) << both;
    }
}

}  // namespace

namespace {

TEST(CommandLineTest, AHeadlessRunAsksNothingOfTheNetwork) {
    // The ad configuration would be fetched on the way to the menu; headless, it is not.
    skyway::test::LoopbackServer server;
    // Atomic because the server calls the handler on its own threads while the test reads the
    // count from this one.
    std::atomic<int> requests{0};
    server.routes().Get("/config", [&](const httplib::Request&, httplib::Response& res) {
        ++requests;
        res.set_content("{}", "application/json");
    });
    server.start();
    const std::string ads = replaced(shipped("settings/ads.json"),
                                     "https://config.skywaystunts.example/ads/show-ads-flags.json?time=",
                                     server.url("/config?time="));
    // EditedAssets also passes this text through loopback. The fetch address has already been
    // replaced by the test server's, so it is not matched again and the server stays the target.
    EditedAssets assets("settings/ads.json", ads);
    TempFolder data;
    const auto script = data.path() / "consent.script";
    std::ofstream(script) << "@3 click Consent/Panel/Dialog/Allow\n";
    std::string out;
    EXPECT_EQ(runSkyway("--headless --frames 300 --assets " + assets.path() + " --script " + script.string() +
                            " --data-dir " + data.path().string(),
                        out),
              0)
        << out;
    // Reaching the menu proves that the run passed the point where the fetch would happen. Without
    // this, a run stuck at boot would also count zero requests.
    EXPECT_NE(out.find("scene \"home\""), std::string::npos) << out;
    EXPECT_EQ(requests, 0) << out;
}

}  // namespace
