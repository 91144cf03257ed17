// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "engine/platform/preferences.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <csignal>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <regex>
#include <set>
#include <variant>

#include "engine/platform/console.h"
#include "tests/support/temp_folder.h"
#include "tests/support/file_size_limit.h"

namespace {

namespace fs = std::filesystem;
using skyway::test::TempFolder;
using skyway::test::FileSizeLimit;
using engine::ConsoleCapture;
using engine::LogLevel;
using engine::Preferences;

using Stored = std::variant<int, float, std::string>;

// Returns the file's bytes unchanged, with no line-ending conversion and no skipped spaces, so
// copies can be compared exactly. A file that cannot be opened gives an empty string.
std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole file and closes it before returning, so a store opened next sees all the
// bytes.
void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Opening for both reading and writing keeps the existing content, so just the bytes from the
// given offset on are replaced. The file has to exist, because this mode does not create one.
void overwriteBytes(const fs::path& file, std::streamoff at, const std::string& bytes) {
    std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(at);
    out << bytes;
}

int errorCount(const ConsoleCapture& log) {
    int n = 0;
    // The comparison counts as 1 for an error line and 0 for another.
    for (auto& line : log.lines()) n += line.level == LogLevel::Error;
    return n;
}

// A Stored holds one of its three types at a time, so one of these tests succeeds and the value
// goes through the setter of its own type.
void store(Preferences& prefs, const std::string& key, const Stored& value) {
    if (auto* i = std::get_if<int>(&value)) prefs.setInt(key, *i);
    if (auto* f = std::get_if<float>(&value)) prefs.setFloat(key, *f);
    if (auto* s = std::get_if<std::string>(&value)) prefs.setString(key, *s);
}

// Checks that the key is present and reads back with its own type. The fallbacks passed here, such
// as -7, are values no test stores, so a read that falls back is noticed.
void expectHolds(const Preferences& prefs, const std::string& key, const Stored& value) {
    SCOPED_TRACE("key \"" + key + "\"");
    // Leaves this helper when the key is absent, but not the calling test, which goes on to its
    // next key.
    ASSERT_TRUE(prefs.hasKey(key));
    if (auto* i = std::get_if<int>(&value)) {
        EXPECT_EQ(prefs.getInt(key, -7), *i);
    }
    if (auto* f = std::get_if<float>(&value)) {
        // NaN is not equal to itself, so it needs its own check. The fallback 1.0f is a normal
        // number, so a lost NaN fails here.
        if (std::isnan(*f)) {
            EXPECT_TRUE(std::isnan(prefs.getFloat(key, 1.0f)));
        } else {
            EXPECT_EQ(prefs.getFloat(key, -7.0f), *f);
        }
    }
    if (auto* s = std::get_if<std::string>(&value)) {
        EXPECT_EQ(prefs.getString(key, "fallback"), *s);
    }
}

class PreferencesTest : public ::testing::Test {
protected:
    // The echo is a setting of the Console class, not of one test, so TearDown has to turn it on
    // again or later tests in the process would run without it.
    void SetUp() override { engine::Console::setEcho(false); }
    void TearDown() override { engine::Console::setEcho(true); }

    // Copies left beside the store of its file ("preferences.db") or of a side file ("preferences.db-wal").
    std::vector<fs::path> corruptCopies(const std::string& of = "preferences.db") const {
        std::vector<fs::path> found;
        // The points in the name are escaped so they match just points. After the name come
        // ".corrupt-", digits, and optionally a hyphen with more digits, as in
        // preferences.db.corrupt-123 or preferences.db.corrupt-123-1. The whole name has to match,
        // so a copy of preferences.db-wal is not counted as a copy of preferences.db.
        const std::regex name(std::regex_replace(of, std::regex(R"(\.)"), R"(\.)") + R"(\.corrupt-\d+(-\d+)?)");
        // Throws if the store's folder does not exist, so a store must have been opened or the
        // folder created before this is called.
        for (auto& entry : fs::directory_iterator(file.parent_path()))
            if (std::regex_match(entry.path().filename().string(), name)) found.push_back(entry.path());
        return found;
    }

    // Declared before file, which is built from it.
    TempFolder temp;
    // The store's folders do not exist yet: opening creates them.
    fs::path file = temp.path() / "data" / "skyway" / "preferences.db";
};

TEST_F(PreferencesTest, EveryTypeRoundTripsAndPersistsAcrossReopen) {
    // Covers the ends of the int range, floats that are not ordinary numbers, and texts that are
    // awkward to store. The text with a zero byte is built with its length, 3, or it would end
    // after the first letter. The Unicode text is split before "ais", since its "a" would
    // otherwise be read as part of the hex number. The key with quotes and SQL words has to be
    // treated as plain data.
    const std::vector<std::pair<std::string, Stored>> values = {
        {"Coins", 0},
        {"Negative", -1},
        {"Largest", INT_MAX},
        {"Smallest", INT_MIN},
        {"Sound", 0.75f},
        {"Tiny", 1e-30f},
        {"Huge", std::numeric_limits<float>::max()},
        {"Infinite", std::numeric_limits<float>::infinity()},
        {"NotANumber", std::numeric_limits<float>::quiet_NaN()},
        {"LastRewardTime", std::string("2024-05-01 10:00:00")},
        {"Empty", std::string()},
        {"Unicode", std::string("Fran\xc3\xa7" "ais \xe2\x9c\x93")},
        {"EmbeddedNul", std::string("a\0b", 3)},
        {"Long", std::string(200000, 'x')},
        {"it's \"quoted\"); DROP TABLE preferences; --", 42},
        {"", std::string("the empty key")},
    };
    ConsoleCapture log;
    {
        Preferences prefs(file);
        // All values are written before the first is checked, so a write that disturbs another key
        // is noticed. The block then closes the store, and the second round of checks has just the
        // file to read from.
        for (auto& [key, value] : values) store(prefs, key, value);
        for (auto& [key, value] : values) expectHolds(prefs, key, value);
    }
    EXPECT_TRUE(fs::is_regular_file(file));
    Preferences reopened(file);
    for (auto& [key, value] : values) expectHolds(reopened, key, value);
    EXPECT_EQ(errorCount(log), 0);
}

// Without a fallback the getters return 0, 0.0f or an empty text. Reading with a fallback does not
// store it: the key QualityLevel is never written here.
TEST_F(PreferencesTest, AbsentKeysReadZeroOrTheGivenFallback) {
    Preferences prefs(file);
    EXPECT_FALSE(prefs.hasKey("Coins"));
    EXPECT_EQ(prefs.getInt("Coins"), 0);
    EXPECT_EQ(prefs.getInt("QualityLevel", 3), 3);
    EXPECT_EQ(prefs.getFloat("Sound"), 0.0f);
    EXPECT_EQ(prefs.getFloat("Sound", 1.0f), 1.0f);
    EXPECT_EQ(prefs.getString("LastRewardTime"), "");
    EXPECT_EQ(prefs.getString("LastRewardTime", "never"), "never");
}

// Values are not converted between types. The text "12" does not read as the int 12, and the float
// 1.0 does not read as the int 1, although both would convert without loss.
TEST_F(PreferencesTest, ValueReadAsAnotherTypeReadsTheFallback) {
    // What each key holds (the last write wins, type and all), then every read of another type.
    struct Case {
        const char* key;
        std::function<void(Preferences&)> write;
        // Kept as functions so that the same two checks can run right after the write and again on
        // a reopened store, which shows that the type is saved in the file along with the value.
        std::function<bool(const Preferences&)> readsItsValue, readsFallbacksOtherwise;
    };
    const Case cases[] = {
        {"Mode", [](Preferences& p) { p.setInt("Mode", 1); },
         [](const Preferences& p) { return p.getInt("Mode", 7) == 1; },
         [](const Preferences& p) { return p.getFloat("Mode", 9.5f) == 9.5f && p.getString("Mode", "fb") == "fb"; }},
        {"Sound", [](Preferences& p) { p.setFloat("Sound", 1.0f); },
         [](const Preferences& p) { return p.getFloat("Sound", 7) == 1.0f; },
         [](const Preferences& p) { return p.getInt("Sound", 3) == 3 && p.getString("Sound", "fb") == "fb"; }},
        {"LastRewardTime", [](Preferences& p) { p.setString("LastRewardTime", "12"); },
         [](const Preferences& p) { return p.getString("LastRewardTime") == "12"; },
         [](const Preferences& p) { return p.getInt("LastRewardTime", 4) == 4 && p.getFloat("LastRewardTime", 2.5f) == 2.5f; }},
        {"Coins (an int, then a text)",
         [](Preferences& p) {
             // The second write replaces the type as well as the value. If the int stayed behind,
             // getInt would return 5 instead of its fallback 4.
             p.setInt("Coins", 5);
             p.setString("Coins", "one");
         },
         [](const Preferences& p) { return p.getString("Coins") == "one"; },
         [](const Preferences& p) { return p.getInt("Coins", 4) == 4 && p.getFloat("Coins", 2.5f) == 2.5f; }},
    };
    {
        Preferences prefs(file);
        for (const Case& c : cases) {
            c.write(prefs);
            EXPECT_TRUE(c.readsItsValue(prefs)) << c.key;
            EXPECT_TRUE(c.readsFallbacksOtherwise(prefs)) << c.key;
        }
    }
    Preferences reopened(file);
    for (const Case& c : cases) {
        EXPECT_TRUE(c.readsItsValue(reopened)) << c.key << " after reopening";
        EXPECT_TRUE(c.readsFallbacksOtherwise(reopened)) << c.key << " after reopening";
    }
}

TEST_F(PreferencesTest, DeletionsPersist) {
    ConsoleCapture log;
    {
        Preferences prefs(file);
        prefs.setInt("PrivacyPolicy", 0);
        prefs.setInt("Vehicle3", 1);
        prefs.setString("LastRewardTime", "t");
        EXPECT_TRUE(prefs.hasKey("PrivacyPolicy"));  // present even though it holds 0

        prefs.deleteKey("Vehicle3");
        // Deleting a key that was never written is allowed and logs nothing, as the error count at
        // the end confirms.
        prefs.deleteKey("NeverWritten");
        EXPECT_FALSE(prefs.hasKey("Vehicle3"));
        EXPECT_EQ(prefs.getInt("Vehicle3", 5), 5);
    }
    {
        Preferences reopened(file);
        EXPECT_FALSE(reopened.hasKey("Vehicle3"));
        EXPECT_TRUE(reopened.hasKey("PrivacyPolicy"));
        EXPECT_EQ(reopened.getString("LastRewardTime"), "t");
        // Runs on a store that has just been reopened, so it has to remove entries that came from
        // the file and not from this object's own writes. The third opening shows that they are
        // gone from the file too.
        reopened.deleteAll();
        EXPECT_FALSE(reopened.hasKey("PrivacyPolicy"));
    }
    Preferences afterDeleteAll(file);
    EXPECT_FALSE(afterDeleteAll.hasKey("PrivacyPolicy"));
    EXPECT_FALSE(afterDeleteAll.hasKey("LastRewardTime"));
    EXPECT_EQ(errorCount(log), 0);
}

// The game is killed right after a burst of writes: everything each write committed is there on
// the next start, from the write-ahead log the killed process never checkpointed.
TEST_F(PreferencesTest, EveryCommittedWriteSurvivesTheGameBeingKilled) {
    // Worked out in the parent process, because whatever the child changes in its own memory is
    // lost with it.
    std::map<std::string, Stored> expected;
    for (int i = 0; i < 600; ++i) {
        // 600 writes go to 97 keys, so each key is written six or seven times. As 97 leaves 1 when
        // divided by 3, the type changes with each rewrite: Key0 gets an int at 0, a float at 97
        // and a text at 194, and ends as the int 582.
        std::string key = "Key" + std::to_string(i % 97);
        if (i % 3 == 0) expected[key] = i;
        if (i % 3 == 1) expected[key] = i * 0.5f;
        if (i % 3 == 2) expected[key] = "value " + std::to_string(i);
    }
    const std::vector<std::string> deleted = {"Key5", "Key50", "Key96"};

    // The store is opened after the fork, in the child alone. An SQLite connection must not be
    // carried from one process into another.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Preferences prefs(file);
        for (int i = 0; i < 600; ++i) {
            std::string key = "Key" + std::to_string(i % 97);
            if (i % 3 == 0) prefs.setInt(key, i);
            if (i % 3 == 1) prefs.setFloat(key, i * 0.5f);
            if (i % 3 == 2) prefs.setString(key, "value " + std::to_string(i));
        }
        for (auto& key : deleted) prefs.deleteKey(key);
        // SIGKILL cannot be caught, so the destructor of prefs does not run and the store is not
        // closed. A normal close would move the log's content into the main file and remove the
        // log.
        raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Makes sure the child reached the kill and did not end earlier in some other way, such as a
    // crash during the writes.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    // Shows that the log is still there, so the checks below depend on the next opening reading
    // it.
    ASSERT_TRUE(fs::exists(fs::path(file.string() + "-wal")));

    ConsoleCapture log;
    Preferences reopened(file);
    // The child deleted these keys after all its writes, so they leave the expected values last as
    // well.
    for (auto& key : deleted) expected.erase(key);
    for (auto& [key, value] : expected) expectHolds(reopened, key, value);
    for (auto& key : deleted) EXPECT_FALSE(reopened.hasKey(key));
    EXPECT_EQ(errorCount(log), 0);
}

// Ways a store file can be unusable as found on the next start.
struct Damage {
    const char* name;
    // Damages or creates the store at the given path. The folder must exist already. A plain
    // function pointer is enough because the lambdas below capture nothing.
    void (*apply)(const fs::path& file);
};

const Damage kDamages[] = {
    {"garbage bytes",
     [](const fs::path& file) {
         // The bytes follow a fixed formula, so each run gets the same file. It starts with 0,
         // then 138, and so does not begin with the header of an SQLite database.
         std::string bytes(8192, '\0');
         for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7919 % 251);
         writeBytes(file, bytes);
         writeBytes(fs::path(file.string() + "-wal"), "not a log either");
     }},
    {"a text file", [](const fs::path& file) { writeBytes(file, "Coins=100000\n"); }},
    {"a damaged page",
     [](const fs::path& file) {
         {
             // 300 texts of 40 bytes are at least 12000 bytes, more than one page of 4096 can
             // hold, so the table spreads over several pages. The block closes the store before
             // SQLite is used on it directly.
             Preferences prefs(file);
             for (int i = 0; i < 300; ++i) prefs.setString("Key" + std::to_string(i), std::string(40, 'v'));
         }
         // Leave one later change in the write-ahead log, as a game killed mid-session would.
         sqlite3* db = nullptr;
         sqlite3_open(file.c_str(), &db);
         // SQLite normally moves the log into the database and deletes it when the last connection
         // closes. This setting leaves the log on disk, so the update below stays in it.
         sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
         sqlite3_exec(db, "PRAGMA journal_mode=WAL; UPDATE preferences SET value = 'w' WHERE key = 'Key299'",
                      nullptr, nullptr, nullptr);
         // Closed before the file is overwritten below. With pages of 4096 bytes, offset 4096 is
         // the start of page 2. Page 1 with the file's header stays whole, so the file still looks
         // like a database and the damage shows when the table is read.
         sqlite3_close(db);
         // Page 1 holds the schema, page 2 the root of the table.
         overwriteBytes(file, 4096, std::string(4096, '\xa5'));
     }},
    {"another program's database",
     [](const fs::path& file) {
         // Makes a valid database with a table of the expected name but other columns. SQLite
         // opens it without complaint, so it can be told apart by its structure alone.
         sqlite3* db = nullptr;
         sqlite3_open(file.c_str(), &db);
         sqlite3_exec(db, "CREATE TABLE preferences (name TEXT); INSERT INTO preferences VALUES ('x')", nullptr,
                      nullptr, nullptr);
         sqlite3_close(db);
     }},
};

TEST_F(PreferencesTest, UnusableFileIsKeptBesideAndAFreshStoreStarts) {
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.name);
        // Each kind of damage starts in an empty folder, so the copies counted below come from
        // this round.
        fs::remove_all(file.parent_path());
        fs::create_directories(file.parent_path());
        damage.apply(file);
        // Read before the store is opened, since opening moves the damaged file aside and puts a
        // new one in its place.
        const std::string damagedBytes = readBytes(file);
        const fs::path log = file.string() + "-wal";
        // Two of the four kinds leave a log beside the store, the garbage bytes and the damaged
        // page. For the others this stays empty and the check of the log's copy is skipped.
        const std::string damagedLog = fs::exists(log) ? readBytes(log) : "";

        ConsoleCapture console;
        {
            Preferences prefs(file);
            // Key1 was in the store with the damaged page, so this shows that the new store starts
            // empty and is not filled with what could still be read.
            EXPECT_FALSE(prefs.hasKey("Key1"));
            prefs.setInt("Coins", 250);
            EXPECT_EQ(prefs.getInt("Coins"), 250);
        }
        auto copies = corruptCopies();
        ASSERT_EQ(copies.size(), 1u);
        // Compared inside EXPECT_TRUE, so a failure prints the short message and not thousands of
        // raw bytes.
        EXPECT_TRUE(readBytes(copies[0]) == damagedBytes) << "the damaged file was changed";
        if (!damagedLog.empty()) {
            auto logCopies = corruptCopies("preferences.db-wal");
            ASSERT_EQ(logCopies.size(), 1u);
            EXPECT_TRUE(readBytes(logCopies[0]) == damagedLog) << "the damaged log was changed";
        }
        // The whole recovery logs one error, even when the log was set aside as well. The message
        // names both the store and the copy, so a user can find the old file.
        EXPECT_EQ(errorCount(console), 1);
        EXPECT_TRUE(console.contains(file.string()));
        EXPECT_TRUE(console.contains(copies[0].string()));

        // The new store has to be an ordinary one: opening it again finds the saved value, makes
        // no second copy and logs no further error.
        Preferences reopened(file);
        EXPECT_EQ(reopened.getInt("Coins"), 250);
        EXPECT_EQ(corruptCopies().size(), 1u);
        EXPECT_EQ(errorCount(console), 1);
    }
}

// Both recoveries can fall in the same second, so a name made from the time alone could repeat and
// the second copy would replace the first. The optional number at the end of the pattern in
// corruptCopies allows for a name that was already taken.
TEST_F(PreferencesTest, DamagedTwiceInOneSecondKeepsBothCopies) {
    fs::create_directories(file.parent_path());
    writeBytes(file, "first damaged copy, padded to look like a file of some size");
    { Preferences prefs(file); }
    // Replaces the fresh store that the first opening left at this path, so the second opening has
    // to set a file aside again.
    writeBytes(file, "second damaged copy, padded to look like a file of some size");
    { Preferences prefs(file); }
    auto copies = corruptCopies();
    ASSERT_EQ(copies.size(), 2u);
    // A folder is listed in no fixed order, so the two contents are compared as a set.
    std::set<std::string> contents = {readBytes(copies[0]), readBytes(copies[1])};
    EXPECT_TRUE(contents.contains("first damaged copy, padded to look like a file of some size"));
    EXPECT_TRUE(contents.contains("second damaged copy, padded to look like a file of some size"));
}

// A path that cannot be opened is not treated like a damaged file: the folder stays where it is
// and no copy appears. The object can still be used, with reads that fall back and writes that log
// an error.
TEST_F(PreferencesTest, StoreThatCannotBeOpenedIsLeftAloneAndWritesReportErrors) {
    fs::create_directories(file);  // a folder where the store should be
    ConsoleCapture log;
    Preferences prefs(file);
    EXPECT_TRUE(log.contains(file.string()));
    prefs.setInt("Coins", 5);
    EXPECT_TRUE(log.contains("Could not save preference \"Coins\""));
    // The failed write must not stay in memory either, or the game would show coins that are gone
    // on the next start.
    EXPECT_FALSE(prefs.hasKey("Coins"));
    EXPECT_EQ(prefs.getInt("Coins", 1), 1);
    EXPECT_TRUE(fs::is_directory(file));
    EXPECT_TRUE(corruptCopies().empty());
}

TEST_F(PreferencesTest, FailedWriteLeavesMemoryEqualToDisk) {
    ConsoleCapture log;
    {
        Preferences prefs(file);
        prefs.setString("PlayerName", "old");
        prefs.setInt("Coins", 10);
        {
            // The limit is 65536 bytes and each text below is 1048576 bytes, so neither can be
            // saved. The limit ends with this block, which is why the later write of Coins
            // succeeds.
            FileSizeLimit diskFull(64 * 1024);
            // One failed write replaces an existing key and the other adds a new one. The first
            // has to leave the old value in place, the second has to leave no key behind.
            prefs.setString("PlayerName", std::string(1 << 20, 'x'));
            prefs.setString("NewKey", std::string(1 << 20, 'y'));
        }
        EXPECT_TRUE(log.contains("Could not save preference \"PlayerName\""));
        EXPECT_TRUE(log.contains("Could not save preference \"NewKey\""));
        EXPECT_EQ(prefs.getString("PlayerName"), "old");
        EXPECT_FALSE(prefs.hasKey("NewKey"));

        prefs.setInt("Coins", 11);  // the store keeps working once there is room again
        EXPECT_EQ(prefs.getInt("Coins"), 11);
    }
    // Reads the file afresh, to show that it agrees with what the first object returned from
    // memory.
    Preferences reopened(file);
    EXPECT_EQ(reopened.getString("PlayerName"), "old");
    EXPECT_FALSE(reopened.hasKey("NewKey"));
    EXPECT_EQ(reopened.getInt("Coins"), 11);
}


// Transactions: several writes that land together or not at all.

TEST_F(PreferencesTest, ATransactionsWritesLandTogetherAtCommit) {
    {
        Preferences prefs(file);
        prefs.setInt("Coins", 100);
        prefs.setString("Gone", "soon");
        // From here until commit() the writes belong to the transaction. The two values written
        // before it are already saved, so it has one of them to change and one to delete.
        Preferences::Transaction together(prefs);
        EXPECT_TRUE(prefs.inTransaction());
        prefs.setInt("Coins", 5100);
        prefs.setString("LastRewardTime", "2024-03-05T10:00:00.0000000+00:00");
        prefs.setFloat("Ratio", 0.25f);
        prefs.deleteKey("Gone");
        EXPECT_EQ(prefs.getInt("Coins"), 5100) << "reads inside see the transaction's writes";
        EXPECT_TRUE(together.commit());
        EXPECT_FALSE(prefs.inTransaction());
        EXPECT_FALSE(together.commit()) << "a transaction commits once";
    }
    // The checks above read from the object that made the writes. This one has just the file, so
    // it shows that the changed, added and deleted keys all reached it.
    Preferences reopened(file);
    EXPECT_EQ(reopened.getInt("Coins"), 5100);
    EXPECT_EQ(reopened.getString("LastRewardTime"), "2024-03-05T10:00:00.0000000+00:00");
    EXPECT_EQ(reopened.getFloat("Ratio"), 0.25f);
    EXPECT_FALSE(reopened.hasKey("Gone"));
}

// Three endings must have the same result: commit() is not called, or it is called and returns
// false because a write failed or because an inner transaction was left. Memory and file are then
// as they were before the transaction.
TEST_F(PreferencesTest, ATransactionThatFailsOrIsLeftLeavesEverythingAsBefore) {
    // How a transaction can end without its writes.
    struct Case {
        const char* name;
        // Runs after the transaction's own writes and before the commit, so there is always
        // something to undo.
        void (*during)(Preferences& prefs);  // what else happens inside it
        bool commits;                        // whether commit() is called at the end
    };
    const Case cases[] = {
        {"left without commit", [](Preferences&) {}, false},
        {"a write inside fails",
         [](Preferences& prefs) {
             // The limit ends when this function returns, so there is room again by the time
             // commit() is called. It has to fail because a write inside the transaction failed
             // earlier, not because the disk is still full.
             FileSizeLimit diskFull(64 * 1024);
             prefs.setString("Huge", std::string(4 << 20, 'x'));
         },
         true},
        {"an inner transaction is left",
         [](Preferences& prefs) {
             // Left without a commit at the end of this function, while the outer transaction is
             // still open. That is enough to make the outer commit() fail, so the key Inner and
             // all the outer writes are lost together.
             Preferences::Transaction inner(prefs);
             prefs.setInt("Inner", 1);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(file.parent_path());
        ConsoleCapture log;
        // Declared outside the block of the store and the transaction, because the callbacks keep
        // a reference to it and run when the transaction is undone.
        std::vector<std::string> undone;
        {
            Preferences prefs(file);
            prefs.setInt("Coins", 100);
            prefs.setInt("LastReward", 3);
            prefs.setString("Kept", "yes");
            // Stays false in the row that does not commit, so the check after the block says
            // something new just for the two rows that do.
            bool committed = false;
            {
                Preferences::Transaction together(prefs);
                prefs.setInt("Coins", 5100);
                // Registers work to run if the transaction is undone, such as resetting a value
                // cached elsewhere. The callbacks run in reverse order of registration, so "label"
                // comes before "coins cache".
                prefs.onRollback([&] { undone.push_back("coins cache"); });
                prefs.setInt("LastReward", 4);
                prefs.setInt("NewKey", 7);
                prefs.deleteKey("Kept");
                prefs.onRollback([&] { undone.push_back("label"); });
                c.during(prefs);
                if (c.commits) committed = together.commit();
            }
            EXPECT_FALSE(committed);
            EXPECT_EQ(prefs.getInt("Coins"), 100);
            EXPECT_EQ(prefs.getInt("LastReward"), 3);
            EXPECT_FALSE(prefs.hasKey("NewKey"));
            EXPECT_EQ(prefs.getString("Kept"), "yes");
            EXPECT_EQ(undone, (std::vector<std::string>{"label", "coins cache"})) << "newest first";
            prefs.setInt("After", 1);  // the store works on without a transaction
        }
        // The same values are checked again from the file, and Inner with them. After is there
        // because it was written once the transaction had ended.
        Preferences reopened(file);
        EXPECT_EQ(reopened.getInt("Coins"), 100);
        EXPECT_EQ(reopened.getInt("LastReward"), 3);
        EXPECT_FALSE(reopened.hasKey("NewKey"));
        EXPECT_FALSE(reopened.hasKey("Inner"));
        EXPECT_EQ(reopened.getString("Kept"), "yes");
        EXPECT_EQ(reopened.getInt("After"), 1);
    }
}

// The undo has to go back to the state before the transaction, not to the state before deleteAll:
// A returns to 1 and not to 10. B was touched by deleteAll alone and has to come back as well, and
// C has to go.
TEST_F(PreferencesTest, RemovingEverythingInATransactionIsUndoneWhole) {
    Preferences prefs(file);
    prefs.setInt("A", 1);
    prefs.setString("B", "two");
    {
        Preferences::Transaction together(prefs);
        prefs.setInt("A", 10);
        prefs.deleteAll();
        prefs.setInt("C", 3);
    }
    // Read from the same object without reopening, so this checks the values in memory.
    EXPECT_EQ(prefs.getInt("A"), 1);
    EXPECT_EQ(prefs.getString("B"), "two");
    EXPECT_FALSE(prefs.hasKey("C"));
}

TEST_F(PreferencesTest, AGameKilledDuringATransactionKeepsAllOfItOrNone) {
    for (const bool killedAfterCommit : {false, true}) {
        SCOPED_TRACE(killedAfterCommit ? "killed after commit" : "killed before commit");
        fs::remove_all(file.parent_path());
        {
            // The starting values are saved and the store is closed before the fork, so the child
            // inherits no open connection.
            Preferences prefs(file);
            prefs.setInt("Coins", 100);
            prefs.setInt("LastReward", 0);
        }
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Preferences prefs(file);
            Preferences::Transaction together(prefs);
            // LastReward is written first and Coins last, with 200 texts in between. If part of
            // the transaction were kept, LastReward could read 1 while Coins still read 100.
            prefs.setInt("LastReward", 1);
            for (int i = 0; i < 200; ++i) prefs.setString("Filler" + std::to_string(i), std::string(100, 'f'));
            prefs.setInt("Coins", 5100);
            if (killedAfterCommit) together.commit();
            // The kill skips the destructors, so the transaction is not undone by its own code. In
            // the first round, the next opening has to ignore what was written without a commit.
            raise(SIGKILL);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        Preferences reopened(file);
        // Both values follow from the same flag, so the test accepts 5100 with 1 or 100 with 0 and
        // no mixture of them. Filler199, the last of the texts, has to be there or not along with
        // them.
        EXPECT_EQ(reopened.getInt("Coins"), killedAfterCommit ? 5100 : 100);
        EXPECT_EQ(reopened.getInt("LastReward"), killedAfterCommit ? 1 : 0);
        EXPECT_EQ(reopened.hasKey("Filler199"), killedAfterCommit);
    }
}

}  // namespace
