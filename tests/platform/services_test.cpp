// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "engine/platform/services.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "engine/platform/console.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using skyway::test::TempFolder;
using engine::ConsoleCapture;
using engine::LogLevel;

// Exercises the platform services through their public functions: data folder, settings files, URL
// openers, reachability and ping. Tests that need files or a special environment build them in the
// fixture's temporary folder and point the process at them with ScopedEnv, which puts the old
// values back on leaving scope. Much of the checking goes through the console: a ConsoleCapture is
// created before the call under test, and this helper then picks out the error lines, so a refusal
// can be pinned to exactly one error. The system opener tests add a fake program on PATH that
// records what it was handed.
std::vector<std::string> errors(const ConsoleCapture& log) {
    std::vector<std::string> found;
    for (auto& line : log.lines())
        if (line.level == LogLevel::Error) found.push_back(line.text);
    return found;
}

// Sets an environment variable for the life of the guard, then puts back what was there.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied into a string before setenv runs, because the pointer from
        // getenv may no longer hold after the environment changes.
        if (const char* old = std::getenv(name)) old_ = old;
        // A null value means "not set at all", which is a different case from an empty string; the
        // data folder test needs both.
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        // An empty optional means the variable did not exist before, so it is removed again
        // instead of being left behind as an empty string.
        if (old_)
            setenv(name_.c_str(), old_->c_str(), 1);
        else
            unsetenv(name_.c_str());
    }

private:
    std::string name_;
    std::optional<std::string> old_;
};

class ServicesTest : public ::testing::Test {
protected:
    // The echo setting belongs to Console itself and not to one fixture object, so TearDown has to
    // switch it back on for the tests that follow.
    void SetUp() override { engine::Console::setEcho(false); }
    void TearDown() override { engine::Console::setEcho(true); }

    void write(const fs::path& file, const std::string& text) {
        // An ofstream does not create missing folders, so they are made first.
        fs::create_directories(file.parent_path());
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete on disk when write() returns.
        std::ofstream(file, std::ios::binary) << text;
    }

    TempFolder temp;
};

// ---- data folder ----

TEST_F(ServicesTest, DataFolderFollowsXdgAndIsCreated) {
    const fs::path home = temp.path() / "home";
    // HOME stays redirected for the whole test, while each XDG_DATA_HOME guard below ends with its
    // own scope; the real home folder is therefore not used.
    ScopedEnv homeEnv("HOME", home.c_str());
    {
        const fs::path xdg = temp.path() / "xdg";
        ScopedEnv xdgEnv("XDG_DATA_HOME", xdg.c_str());
        EXPECT_EQ(engine::defaultDataFolder(), xdg / "skyway-stunts");
        EXPECT_TRUE(fs::is_directory(xdg / "skyway-stunts"));
    }
    // Unset, empty or relative values fall back to the home folder.
    for (const char* xdg : {static_cast<const char*>(nullptr), "", "relative/share"}) {
        ScopedEnv xdgEnv("XDG_DATA_HOME", xdg);
        EXPECT_EQ(engine::defaultDataFolder(), home / ".local" / "share" / "skyway-stunts");
    }
    EXPECT_TRUE(fs::is_directory(home / ".local" / "share" / "skyway-stunts"));
}

// ---- settings files ----

TEST_F(ServicesTest, SettingsFileIsParsed) {
    write(temp.path() / "settings" / "app.json", R"({"identifier": "com.skywaystunts.game", "version": "1.0.0"})");
    ConsoleCapture log;
    auto settings = engine::readSettingsFile(temp.path(), "settings/app.json");
    EXPECT_EQ(settings.value("identifier", ""), "com.skywaystunts.game");
    EXPECT_EQ(settings.value("version", ""), "1.0.0");

    // Exactly 1 MiB is still accepted.
    std::string padded = R"({"pad": ")";
    // The opening text has 9 characters and the closing quote and brace 2, so 1048576 - 9 - 2 =
    // 1048565 fill characters give exactly 1 MiB.
    padded += std::string((1 << 20) - padded.size() - 2, 'x') + "\"}";
    ASSERT_EQ(padded.size(), 1u << 20);
    write(temp.path() / "settings" / "big.json", padded);
    EXPECT_TRUE(engine::readSettingsFile(temp.path(), "settings/big.json").contains("pad"));
    EXPECT_TRUE(errors(log).empty());
}

TEST_F(ServicesTest, BadSettingsFileGivesAnErrorAndNoSettings) {
    std::string oversize = R"({"pad": ")";
    // One fill character more than in the accepted file: 9 + 1048566 + 2 = 1048577 bytes, a single
    // byte over the limit.
    oversize += std::string((1 << 20) - oversize.size() - 1, 'x') + "\"}";
    // The binary entry states its length of 4, because a string built from the bare literal would
    // end at the zero byte.
    const std::vector<std::pair<const char*, std::string>> files = {
        {"malformed.json", R"({"identifier": "com.skywaystunts.game",)"},
        {"array.json", "[1, 2, 3]"},
        {"empty.json", ""},
        {"binary.json", std::string("\xff\xfe\0{", 4)},
        {"oversize.json", oversize},
    };
    for (auto& [name, text] : files) write(temp.path() / "settings" / name, text);
    // A folder with a settings file's name: the path exists, yet there is no text to read from it.
    fs::create_directories(temp.path() / "settings" / "folder.json");

    std::vector<std::string> names = {"missing.json", "folder.json"};
    for (auto& [name, text] : files) names.push_back(name);
    for (auto& name : names) {
        SCOPED_TRACE(name);
        // A new capture for each name keeps the count of one error from mixing with the errors of
        // earlier files.
        ConsoleCapture log;
        auto settings = engine::readSettingsFile(temp.path(), "settings/" + name);
        // The result must still be an object, since callers use value() with a default on it and
        // the JSON library throws when that is called on another type.
        EXPECT_TRUE(settings.is_object());
        EXPECT_TRUE(settings.empty());
        auto logged = errors(log);
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_NE(logged[0].find((temp.path() / "settings" / name).string()), std::string::npos) << logged[0];
    }
}

// ---- opening addresses ----

const std::vector<std::string> kRefusedAddresses = {
    "",
    "-a",
    "--help",
    "https://example.com/\nsecond line",
    std::string("https://example.com/\0hidden", 27),
    "https://example.com/\x7f",
    "file:///etc/passwd",
    "/usr/bin/xterm",
    "javascript:alert(1)",
    "example.com",
};

TEST_F(ServicesTest, LoggingOpenerLogsAcceptedAddressesAndRefusesOthers) {
    auto opener = engine::makeLoggingUrlOpener();
    ConsoleCapture log;
    opener->open("https://example.com/games?from=skyway&x=1");
    // The scheme is accepted whatever its letter case, and the address is logged as it was given,
    // not in lower case.
    opener->open("MARKET://details?id=com.skywaystunts.game");
    EXPECT_EQ(log.count("Open URL: https://example.com/games?from=skyway&x=1"), 1);
    EXPECT_EQ(log.count("Open URL: MARKET://details?id=com.skywaystunts.game"), 1);

    for (auto& url : kRefusedAddresses) {
        SCOPED_TRACE(url);
        // Removes the accepted addresses logged above and the previous refusal, so both checks
        // below concern this address alone.
        log.clear();
        opener->open(url);
        EXPECT_FALSE(log.contains("Open URL"));
        EXPECT_EQ(errors(log).size(), 1u);
    }
}

// The system opener (SDL_OpenURL) runs the first "xdg-open" on PATH; the tests put a recording one
// there. SDL starts it in a process of its own and does not wait for it, so an opener that is
// missing or fails goes unreported.
class SystemOpenerTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        fs::create_directories(bin);
        // The script calls mv by its full path because the tests reduce PATH to the bin folder,
        // where no mv exists.
        const std::string record = (temp.path() / "opened").string();
        // Writes its argument count and first argument, then renames the record into place whole.
        write(bin / "xdg-open", "#!/bin/sh\n"
                                "printf '%s\\n' \"$#\" \"$1\" > \"" + record + ".tmp\"\n"
                                "/bin/mv \"" + record + ".tmp\" \"" + record + "\"\n");
        // A file written through a stream has no execute permission, and the script could not be
        // started without it.
        fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    }

    // What the fake opener was given ("<argument count>\n<first argument>\n"), once it has run.
    std::optional<std::string> opened() {
        // Waits at most 500 x 10 ms, about 5 seconds, and stops as soon as the record appears. The
        // rename in the script means an existing record is a finished one.
        for (int i = 0; i < 500 && !fs::exists(temp.path() / "opened"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!fs::exists(temp.path() / "opened")) return std::nullopt;
        std::ifstream in(temp.path() / "opened");
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Base class members are constructed before those of the derived class, so temp is ready when
    // this initialiser uses it.
    fs::path bin = temp.path() / "bin";
};

TEST_F(SystemOpenerTest, HandsTheAddressOverAsOneArgumentWithoutAShell) {
    ScopedEnv path("PATH", bin.c_str());
    // Packed with characters a shell would expand, split on or treat as quotes. Had a shell seen
    // the address, the argument count would not be 1 or the text would have changed.
    const std::string url = "https://example.com/?q=$(id)&b=`id`;id 'x' \"y\" *";
    ConsoleCapture log;
    engine::makeSystemUrlOpener()->open(url);
    auto received = opened();
    ASSERT_TRUE(received);
    EXPECT_EQ(*received, "1\n" + url + "\n");
    EXPECT_TRUE(errors(log).empty());
}

TEST_F(SystemOpenerTest, RefusedAddressesNeverReachTheOpener) {
    ScopedEnv path("PATH", bin.c_str());
    auto opener = engine::makeSystemUrlOpener();
    ConsoleCapture log;
    for (auto& url : kRefusedAddresses) opener->open(url);
    EXPECT_EQ(errors(log).size(), kRefusedAddresses.size());
    // There is no event to wait for when nothing should happen, so a wrongly started opener gets
    // 100 ms to leave its record.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(fs::exists(temp.path() / "opened"));
}

// ---- reachability ----

TEST_F(ServicesTest, ReachabilityOverrideWinsAndClearingItGivesTheMachinesOwnAnswerBack) {
    using engine::Reachability;
    const Reachability real = engine::ReachabilityMonitor().current();
    ASSERT_NE(real, Reachability::ViaCarrierDataNetwork) << "desktops have no carrier network";
    engine::ReachabilityMonitor monitor;
    // Each override differs from what was there before it, and the last (the carrier network) from
    // anything this machine reports, so a stuck or ignored override shows.
    const Reachability other = real == Reachability::NotReachable ? Reachability::ViaLocalAreaNetwork
                                                                  : Reachability::NotReachable;
    // On a machine with a local network the sequence is NotReachable, local network, NotReachable,
    // carrier; without one the first three are swapped round.
    for (auto value : {other, real, other, Reachability::ViaCarrierDataNetwork}) {
        monitor.setOverride(value);
        EXPECT_EQ(monitor.current(), value);
    }
    // An empty optional lifts the override, which is not the same as overriding with NotReachable.
    monitor.setOverride(std::nullopt);
    EXPECT_EQ(monitor.current(), real);
}

// ---- ping ----

TEST_F(ServicesTest, PingToLoopbackCompletesQuickly) {
    engine::Ping ping("127.0.0.1");
    EXPECT_EQ(ping.ip(), "127.0.0.1");
    auto start = std::chrono::steady_clock::now();
    while (!ping.isDone() && std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(ping.isDone());
    // Zero is allowed because loopback can answer within one unit of the clock; -1 is what an
    // unfinished ping reports.
    EXPECT_GE(ping.time(), 0);
    EXPECT_LT(ping.time(), 320);  // what the game counts as a usable connection
    const int time = ping.time();
    EXPECT_TRUE(ping.isDone());
    EXPECT_EQ(ping.time(), time);
}

TEST_F(ServicesTest, PingToAnInvalidAddressNeverCompletesAndLogsOnce) {
    // The last entry is 11 bytes long with a zero byte after a valid address, so code that stops
    // at the zero byte would accept it.
    const std::vector<std::string> invalid = {
        "", "localhost", "256.1.1.1", "1.2.3", "1.2.3.4.5", "::1", " 127.0.0.1", std::string("127.0.0.1\0x", 11)};
    for (auto& ip : invalid) {
        SCOPED_TRACE(ip);
        ConsoleCapture log;
        engine::Ping ping(ip);
        // Polling repeatedly shows that the single error counted below is not logged again on each
        // call to isDone().
        for (int frame = 0; frame < 20; ++frame) {
            EXPECT_FALSE(ping.isDone());
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(ping.time(), -1);
        EXPECT_EQ(errors(log).size(), 1u);
    }
}

}  // namespace
