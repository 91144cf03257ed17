// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// What a save cut short by a kill leaves in the data folder is cleared when the game starts, and
// nothing else is touched.
#include <fstream>

#include <gtest/gtest.h>

#include "tests/support/test_game.h"

namespace {

namespace fs = std::filesystem;

TEST(UnfinishedWritesTest, LeftoverTemporaryFilesOfOurOwnGoAtStartAndNothingElse) {
    skyway::test::TempFolder data, elsewhere;
    const std::pair<const char*, bool> files[] = {
        {"vehicle03.dat.tmp-Ab12Cd", true},     // a record write cut short
        {"LocalizationData.json.tmp-000000", true},
        {"vehicle03.dat", false},               // the record itself
        {"notes.tmp-Ab12C", false},             // five characters: not ours
        {"notes.tmp-Ab12Cde", false},           // seven
        {"notes.tmp-Ab-2Cd", false},            // not letters and digits
        {"notes.tmpx-Ab12Cd", false},
        {".tmp-Ab12Cd", false},                // no file name in front
    };
    for (auto [name, _] : files) std::ofstream(data / name) << "half a record";
    fs::create_directories(data / "saves.tmp-Ab12Cd");               // a folder, not a file
    std::ofstream(data / "saves.tmp-Ab12Cd" / "in.tmp-Ab12Cd") << "x";  // below the data folder
    std::ofstream(elsewhere / "precious.tmp-Ab12Cd") << "not ours";
    fs::create_symlink(elsewhere / "precious.tmp-Ab12Cd", data / "link.tmp-Ab12Cd");

    skyway::test::HeadlessGame game({.dataFolder = data.path()});
    for (auto [name, removed] : files) EXPECT_EQ(fs::exists(data / name), !removed) << name;
    EXPECT_TRUE(fs::exists(data / "saves.tmp-Ab12Cd" / "in.tmp-Ab12Cd"));
    EXPECT_TRUE(fs::is_symlink(data / "link.tmp-Ab12Cd"));
    EXPECT_TRUE(fs::exists(elsewhere / "precious.tmp-Ab12Cd"));
    EXPECT_EQ(game.console().count("Removed \"" + (data / "vehicle03.dat.tmp-Ab12Cd").string() +
                                   "\", left by a save that was cut short"),
              1);
}

}  // namespace
