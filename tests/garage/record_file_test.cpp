// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// Vehicle record files in the data folder: where they live, saving over old content, and bad files.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/platform/console.h"
#include "src/garage/record_file.h"
#include "tests/garage/record_cases.h"
#include "tests/garage/record_cases.h"
#include "tests/support/temp_folder.h"

namespace skyway {
namespace {

using test::readBytes;
using test::TempFolder;
using test::writeBytes;

// Checks the path from a vehicle's file name to its record on disk and back. recordFilePath turns
// a plain name into a path or refuses it, saveRecordFile writes the bytes of encodePlayerData
// there, and loadRecordFile returns the record or an empty optional. The tests compare raw bytes
// as well as values, and list the folder afterwards to catch leftovers. Console output is part of
// the contract: a missing file stays silent, while a bad one is reported by name.
TEST(RecordFilePath, IsTheDataFolderThenThePlainFileName) {
    TempFolder folder;
    for (const char* name : {"car_01.dat", "Bike 2", "v\xC3\xA9hicule", ".hidden", "a.b.c"}) {
        auto path = recordFilePath(folder.path(), name);
        ASSERT_TRUE(path) << name;
        EXPECT_EQ(*path, folder.path() / name);
    }
}

TEST(RecordFilePath, RefusesNamesThatLeaveTheFolder) {
    TempFolder folder;
    // Two dots in a row are refused even inside a name, as in "car..dat". The last name is given
    // its length of 8 because a plain literal would end at the zero byte and become "car", which
    // is a valid name.
    const std::vector<std::string> names{"",        ".",           "..",      "../car",
                                         "car/../../x", "sub/car", "/etc/passwd", "c:\\car",
                                         "car..dat", std::string("car\0.dat", 8)};
    for (const auto& name : names) {
        engine::ConsoleCapture console;
        EXPECT_FALSE(recordFilePath(folder.path(), name)) << name;
        EXPECT_TRUE(console.contains("is not a plain file name")) << name;
    }
}

TEST(RecordFile, SavedRecordLoadsBackWithTheSameValues) {
    TempFolder folder;
    for (const auto& c : test::recordCases()) {
        // The cases share one file, so each save also replaces the record before it, sometimes
        // with a shorter one: "v12" follows the 16384-byte name.
        auto file = folder / "record.dat";
        ASSERT_TRUE(saveRecordFile(file, c.data)) << c.label;
        EXPECT_EQ(readBytes(file), encodePlayerData(c.data)) << c.label;
        auto back = loadRecordFile(file);
        ASSERT_TRUE(back) << c.label;
        // Compares bits because a NaN is unequal to itself and -0.0f equals 0.0f, so == would fail
        // a good copy of one and miss a lost sign on the other.
        EXPECT_TRUE(test::sameBits(*back, c.data)) << c.label;
    }
}

TEST(RecordFile, SavingOverAnOldFileLeavesExactlyTheNewRecordAndNoTemporaryFile) {
    TempFolder folder;
    auto file = folder / "car.dat";
    // A longer old file: the save must not leave its tail behind.
    saveRecordFile(file, PlayerData(std::string(300, 'x'), 0.1f, 0.1f, 0.1f, 9));
    PlayerData upgraded("car.dat", 0.9f, 0.8f, 0.7f, 2);
    upgraded.currentEngine = 12;
    ASSERT_TRUE(saveRecordFile(file, upgraded));
    EXPECT_EQ(readBytes(file), encodePlayerData(upgraded));
    EXPECT_EQ(loadRecordFile(file), upgraded);
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"car.dat"});
}

TEST(RecordFile, MissingFileIsNoRecordAndNoError) {
    TempFolder folder;
    engine::ConsoleCapture console;
    EXPECT_FALSE(loadRecordFile(folder / "never-saved.dat"));
    // A vehicle that has not been saved yet is a normal state, so not even an Info line may
    // appear.
    EXPECT_TRUE(console.lines().empty());
}

TEST(RecordFile, BadFilesAreNoRecordWithAnErrorNamingTheFile) {
    TempFolder folder;
    auto good = encodePlayerData(PlayerData("car", 0.5f, 0.5f, 0.5f, 1));
    auto cases = test::notARecordFiles();
    cases.push_back({"cut in the header", {good.begin(), good.begin() + 10}, "holds no PlayerData: truncated"});
    // The rim, three colours and six levels take four bytes each, 40 in total, so dropping the
    // last 43 bytes reaches back into the name "car".
    cases.push_back({"cut in the name", {good.begin(), good.end() - 43}, "holds no PlayerData: truncated"});
    // One byte over the limit, the smallest file that has to be refused for its size.
    cases.push_back({"too large", std::vector<std::uint8_t>(kMaxRecordFileBytes + 1, 0), "too large to be a vehicle record"});
    for (const auto& c : cases) {
        auto file = folder / "car.dat";
        writeBytes(file, c.bytes);
        engine::ConsoleCapture console;
        EXPECT_FALSE(loadRecordFile(file)) << c.label;
        EXPECT_TRUE(console.contains("Vehicle record \"" + file.string() + "\"")) << c.label;
        EXPECT_TRUE(console.contains(c.why)) << c.label;
        EXPECT_EQ(readBytes(file), c.bytes) << c.label << ": reading must leave the file as it was";
    }
}

TEST(RecordFile, AFileOfAnotherClassIsReplacedByTheNextSave) {
    TempFolder folder;
    auto file = folder / "car.dat";
    // The 100-byte name makes the foreign file longer than the record that replaces it, so a
    // leftover tail would matter here too.
    auto other = encodePlayerData(PlayerData(std::string(100, 'n'), 0, 0, 0, 0));
    // Replaces nine of the ten letters of the class name in place. The length stays the same, so
    // the rest of the file still lines up and the class is what gets it refused.
    std::copy_n("GarageNot", 9, other.begin() + 0x63);
    writeBytes(file, other);
    ASSERT_FALSE(loadRecordFile(file));

    PlayerData fresh("car.dat", 1.0f, 0.0f, 0.0f, 0);
    ASSERT_TRUE(saveRecordFile(file, fresh));
    EXPECT_EQ(loadRecordFile(file), fresh);
}

TEST(RecordFile, AFolderInPlaceOfTheFileIsReportedAndLeftAlone) {
    TempFolder folder;
    auto file = folder / "car.dat";
    std::filesystem::create_directory(file);
    // Something inside the folder lets the test see that a failed save neither removed nor emptied
    // it.
    std::filesystem::create_directory(file / "keep");
    engine::ConsoleCapture console;
    EXPECT_FALSE(loadRecordFile(file));
    EXPECT_TRUE(console.contains("is not a readable file"));
    EXPECT_FALSE(saveRecordFile(file, PlayerData("car.dat", 0, 0, 0, 0)));
    EXPECT_TRUE(console.contains("Could not save \"" + file.string() + "\""));
    EXPECT_TRUE(std::filesystem::is_directory(file / "keep"));
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"car.dat"}) << "the temporary file must be removed";
}

TEST(RecordFile, SavingIntoAMissingFolderFailsWithAnError) {
    TempFolder folder;
    engine::ConsoleCapture console;
    EXPECT_FALSE(saveRecordFile(folder / "no-such-folder" / "car.dat", PlayerData("car.dat", 0, 0, 0, 0)));
    EXPECT_TRUE(console.contains("Could not save"));
    // An empty listing shows that the save did not create the missing folder or leave a temporary
    // file beside it.
    EXPECT_TRUE(folder.entries().empty());
}

TEST(RecordFile, ARecordTooLargeToReadBackIsNotSaved) {
    TempFolder folder;
    auto file = folder / "car.dat";
    PlayerData kept("car.dat", 0.5f, 0.5f, 0.5f, 1);
    saveRecordFile(file, kept);
    engine::ConsoleCapture console;
    // The name alone fills the size limit, so the record around it must exceed it. The save has to
    // refuse before touching the old file, which is read back below.
    EXPECT_FALSE(saveRecordFile(file, PlayerData(std::string(kMaxRecordFileBytes, 'n'), 0, 0, 0, 0)));
    EXPECT_TRUE(console.contains("not saved: its name is too long"));
    EXPECT_EQ(loadRecordFile(file), kept);
}

}  // namespace
}  // namespace skyway
